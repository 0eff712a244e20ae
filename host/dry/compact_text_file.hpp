#pragma once
// A text file of the dry host (host/dry/dry_file_system.hpp), kept compactly: the undo journal of a
// plan holds two full paths per file, and the paths of one folder share their beginning. Each
// line is kept as the length it shares with the line before it and the rest, in blocks that
// never move; the bytes read back are exactly the bytes written. Not for use outside host/.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin::host::dry {

class Text {
  public:
    Text() = default;
    explicit Text(std::string_view bytes) { append(bytes); }

    void append(std::string_view bytes) {
        // The last closed line, kept in last_ only when the bytes are done: a line written here
        // is compared with the one before it where both lie, in bytes.
        std::string_view last = last_;
        bool last_in_bytes = false;
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            if (end == std::string_view::npos) {
                open_.append(bytes);
                size_ += bytes.size();
                break;
            }
            size_ += end + 1;
            const std::string_view line = bytes.substr(0, end + 1);
            bytes.remove_prefix(end + 1);
            if (open_.empty()) {
                close_line(line, last);  // a whole line: taken as it is
                last = line;
                last_in_bytes = true;
            } else {
                open_.append(line);
                close_line(open_, last);
                last_.swap(open_);
                open_.clear();
                last = last_;
                last_in_bytes = false;
            }
        }
        if (last_in_bytes) last_.assign(last);
    }

    // Cuts the text back to size bytes, or fills it up to them with NUL bytes.
    void resize(std::size_t size) {
        if (size >= size_) {
            append(std::string(size - size_, '\0'));
            return;
        }
        if (size < closed_) {
            // Lines go from the end until the cut falls in the one taken back into the open
            // line.
            std::string line;
            while (closed_ > size) {
                line = line_text(lines_.size() - 1);
                closed_ -= line.size();
                const uint32_t at = lines_.back();
                lines_.pop_back();
                blocks_.resize((at >> kOffsetBits) + 1);
                used_ = at & kOffsetMask;
            }
            last_ = lines_.empty() ? std::string() : line_text(lines_.size() - 1);
            open_ = std::move(line);
        }
        open_.resize(size - closed_);
        size_ = size;
    }

    [[nodiscard]] std::size_t size() const { return size_; }

    [[nodiscard]] std::string str() const {
        std::string out;
        out.reserve(size_);
        std::string line;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            decode(i, line);
            out += line;
        }
        out += open_;
        return out;
    }

  private:
    static constexpr unsigned kOffsetBits = 16;
    static constexpr uint32_t kOffsetMask = (1U << kOffsetBits) - 1;
    static constexpr std::size_t kBlock = std::size_t{1} << kOffsetBits;
    // Every so many lines one shares nothing: a line is decoded from there.
    static constexpr std::size_t kRestart = 32;

    static char* put_number(char* out, std::size_t n) {
        while (n >= 0x80) {
            *out++ = static_cast<char>((n & 0x7f) | 0x80);
            n >>= 7;
        }
        *out++ = static_cast<char>(n);
        return out;
    }
    static std::size_t get_number(const char*& p) {
        std::size_t n = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto c = static_cast<unsigned char>(*p++);
            n |= static_cast<std::size_t>(c & 0x7f) << shift;
            if ((c & 0x80) == 0) return n;
        }
    }

    // How many bytes a and b share at their beginning, compared eight at a time.
    static std::size_t shared_beginning(std::string_view a, std::string_view b) {
        const std::size_t most = std::min(a.size(), b.size());
        std::size_t n = 0;
        for (; n + 8 <= most; n += 8) {
            uint64_t x = 0;
            uint64_t y = 0;
            std::memcpy(&x, a.data() + n, 8);
            std::memcpy(&y, b.data() + n, 8);
            if (x != y) break;
        }
        while (n < most && a[n] == b[n]) ++n;
        return n;
    }

    // Keeps line (the open bytes with their line end, or a whole line written at once) as
    // closed, coded by what it shares with last, the line before it.
    void close_line(std::string_view line, std::string_view last) {
        const std::size_t shared = lines_.size() % kRestart != 0 ? shared_beginning(last, line) : 0;
        char numbers[2 * 10];
        char* end = put_number(numbers, shared);
        end = put_number(end, line.size() - shared);
        const std::size_t code = static_cast<std::size_t>(end - numbers) + line.size() - shared;
        // A line's code never straddles two blocks; a longer one has a block of its own.
        if (blocks_.empty() || used_ + code > kBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kBlock, code)));
            used_ = 0;
        }
        lines_.push_back(static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_));
        char* to = std::copy(numbers, end, blocks_.back().get() + used_);
        std::copy(line.begin() + static_cast<std::ptrdiff_t>(shared), line.end(), to);
        used_ += code;
        closed_ += line.size();
    }

    // Line i in full, given line i - 1 in full in line (or anything, where i shares nothing).
    void decode(std::size_t i, std::string& line) const {
        const uint32_t at = lines_[i];
        const char* p = blocks_[at >> kOffsetBits].get() + (at & kOffsetMask);
        const std::size_t shared = get_number(p);
        const std::size_t rest = get_number(p);
        line.resize(shared);
        line.append(p, rest);
    }

    // Line i in full, decoded from the line before it that shares nothing.
    [[nodiscard]] std::string line_text(std::size_t i) const {
        std::string line;
        for (std::size_t k = i - i % kRestart; k <= i; ++k) decode(k, line);
        return line;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;         // bytes used in the last block
    std::vector<uint32_t> lines_;  // where each closed line's code begins: block, offset
    std::string last_;             // the last closed line in full
    std::string open_;             // the bytes after the last line end
    std::size_t closed_ = 0;       // bytes of the closed lines
    std::size_t size_ = 0;
};

}  // namespace ravelin::host::dry
