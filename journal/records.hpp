#pragma once
// The records of a journal, kept compactly: a journal of a million renames is read whole before
// the first is taken back, and each record's two paths share their folder with the records
// around them. Each folder is kept once, each last name once in one buffer; a record is a few
// numbers. The texts come out as a Record, made when asked for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ravelin::journal {

// One record: the full path a file had, and the one the run gave it.
struct Record {
    std::string alt;
    std::string neu;
    uint64_t start = 0;  // where the record begins in the journal
};

class Records {
  public:
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void push_back(std::string_view alt, std::string_view neu, uint64_t start);
    void push_back(const Record& r) { push_back(r.alt, r.neu, r.start); }

    [[nodiscard]] Record operator[](std::size_t i) const { return {alt(i), neu(i), start(i)}; }
    [[nodiscard]] std::string alt(std::size_t i) const { return text(items_[i].alt); }
    [[nodiscard]] std::string neu(std::size_t i) const { return text(items_[i].neu); }
    [[nodiscard]] uint64_t start(std::size_t i) const { return items_[i].start; }

    // Gives back the memory (the records are gone).
    void release();

    // Reading front to back: each record made as it is reached.
    class Iterator {
      public:
        Iterator(const Records* r, std::size_t i) : r_(r), i_(i) {}
        Record operator*() const { return (*r_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

      private:
        const Records* r_;
        std::size_t i_;
    };
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, items_.size()}; }

  private:
    static constexpr uint32_t kWhole = UINT32_MAX;  // no folder: the text stands whole
    // A path as its folder (an index into folders_, or kWhole) and its last name (or the whole
    // text) in names_.
    struct Text {
        uint32_t folder = kWhole;
        uint32_t size = 0;
        uint64_t at = 0;
    };
    struct Item {
        Text alt;
        Text neu;
        uint64_t start = 0;
    };
    [[nodiscard]] Text keep(std::string_view path);
    [[nodiscard]] std::string text(const Text& t) const;

    std::vector<Item> items_;
    std::string names_;
    // Each folder once, as a key of folder_ids_ (whose keys stay where they are); folders_
    // leads from a folder's index to it.
    std::unordered_map<std::string, uint32_t> folder_ids_;
    std::vector<const std::string*> folders_;
    uint32_t last_folder_ = kWhole;
};

}  // namespace ravelin::journal
