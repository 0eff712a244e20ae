#pragma once
// One entry of the file list, as the window shows it and a run works through it, and the list
// itself as a value that costs nothing to copy.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ravelin::engine {

// One entry of the file list as a run sees it.
struct ListedFile {
    std::string name;  // as listed: the host's own spelling
    bool renamable = true;  // false: the name can never be processed
    bool selected = false;

    // The name as it is shown: the name itself (the window escapes what is not UTF-8).
    [[nodiscard]] const std::string& shown_name() const { return name; }

    friend bool operator==(const ListedFile&, const ListedFile&) = default;
};

// The entries of a file list, selection marks included, as a value: copies share one set of
// entries that is never changed in place. A change (a mark set, the list read again) gives the
// value that changes entries of its own first, so that every other copy keeps the entries as
// they were when it was made. A run is given such a copy of the window's list when it begins:
// it costs nothing, and nothing the window does afterwards reaches the run.
class ListedFiles {
  public:
    using value_type = ListedFile;
    using const_iterator = std::vector<ListedFile>::const_iterator;
    using iterator = const_iterator;  // reading only: a change goes through the calls below

    ListedFiles() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a list read is a list like any other
    ListedFiles(std::vector<ListedFile> files)
        : files_(files.empty() ? nullptr
                               : std::make_shared<std::vector<ListedFile>>(std::move(files))) {}

    [[nodiscard]] const std::vector<ListedFile>& items() const { return files_ ? *files_ : none(); }
    [[nodiscard]] std::size_t size() const { return files_ ? files_->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const ListedFile& operator[](std::size_t i) const { return items()[i]; }
    [[nodiscard]] const ListedFile& at(std::size_t i) const { return items().at(i); }
    [[nodiscard]] const ListedFile& front() const { return items().front(); }
    [[nodiscard]] const ListedFile& back() const { return items().back(); }
    [[nodiscard]] const_iterator begin() const { return items().begin(); }
    [[nodiscard]] const_iterator end() const { return items().end(); }

    // Marks entry i selected or not; the entries are copied first only when the mark changes
    // and another value shares them.
    void set_selected(std::size_t i, bool on) {
        if (items().at(i).selected != on) edit()[i].selected = on;
    }
    // The same for every entry.
    void select_all(bool on = true) {
        for (std::size_t i = 0; i < size(); ++i) set_selected(i, on);
    }
    // The entries to change, this value's own. The reference is good until this value is
    // copied or changed otherwise.
    [[nodiscard]] std::vector<ListedFile>& edit() {
        if (!files_) {
            files_ = std::make_shared<std::vector<ListedFile>>();
        } else if (files_.use_count() > 1) {
            files_ = std::make_shared<std::vector<ListedFile>>(*files_);
        }
        // Made as a changeable vector and held by this value alone: safe to change.
        return const_cast<std::vector<ListedFile>&>(*files_);
    }
    // Whether two values share their entries (the same list, not a copy of it).
    [[nodiscard]] bool shares_with(const ListedFiles& o) const { return files_ == o.files_; }
    // Which entries these are, without holding them (a mark set then copies nothing): while
    // it is kept, no other entries have the same (std::weak_ptr::owner_before tells).
    [[nodiscard]] std::weak_ptr<const void> identity() const { return files_; }

    friend bool operator==(const ListedFiles& a, const ListedFiles& b) {
        return a.items() == b.items();
    }

  private:
    // Every vector held is made changeable (edit() changes it once no other value holds it);
    // not safe for use from several threads at once.
    static const std::vector<ListedFile>& none() {
        static const std::vector<ListedFile> empty;
        return empty;
    }
    std::shared_ptr<const std::vector<ListedFile>> files_;
};

}  // namespace ravelin::engine
