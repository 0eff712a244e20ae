#pragma once
// A FileSystem for tests that passes every call to a real one and fails chosen calls with a
// chosen error number: the k-th call of one kind (or of any kind), counted from 1.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/proxy_file_system.hpp"

namespace ravelin::testing {

enum class FsOp {
    any,
    list,
    find,
    resolve,
    rename,
    remove,
    set_attributes,
    append_text,
    write_text,
    read_text,
    truncate,
    folder_stamp,
    // Opening a file for a run. Appends to and cuts of such a file count as append_text and
    // truncate, with the file's path.
    open_append,
    make_folder,
    move,
};

class FailingFileSystem final : public host::ProxyFileSystem {
  public:
    explicit FailingFileSystem(host::FileSystem& inner) : host::ProxyFileSystem(inner) {}

    // The k-th call (from 1, counted from when the rule is set) of op fails with error; the
    // call does nothing else. Several rules may be set; with forever, that call and every later
    // one of the kind fail. With path_part, only calls whose path holds it are counted.
    void fail(FsOp op, int k, host::Error error, bool forever = false, std::string path_part = {});
    // Every read of a file whose bytes hold text fails with error: a file that cannot be read
    // whenever it is asked for, wherever it has been moved to.
    void fail_reads_holding(std::string text, host::Error error);
    void clear();
    [[nodiscard]] int calls(FsOp op) const;

    host::Error list_each(const std::string& folder,
                          const std::function<void(std::size_t count)>& begin,
                          const std::function<void(const host::DirEntryView&)>& visit) override;
    host::Result<bool> lists_exactly(const std::string& path) override;  // counts as list
    host::Result<std::string> find(const std::string& path, bool include_hidden) override;
    host::Result<std::string> resolve(const std::string& path) override;
    host::Error rename(const std::string& old_path, const std::string& new_path,
                       Clash clash = Clash::ignoring_case) override;
    host::Error remove(const std::string& path) override;
    host::Error set_attributes(const std::string& path,
                               const host::Attributes& attributes) override;
    host::Appended append_text(const std::string& path, std::string_view bytes) override;
    host::Error write_text(const std::string& path, std::string_view bytes) override;
    host::Opened open_append(const std::string& path) override;
    host::Result<std::string> read_text(const std::string& path) override;
    host::Error truncate(const std::string& path, uint64_t size) override;
    host::Result<host::FolderStamp> folder_stamp(const std::string& folder) override;
    host::Error make_folder(const std::string& path) override;
    host::Error move(const std::string& old_path, const std::string& new_path) override;

  private:
    class FailingOpenFile;
    struct Rule {
        FsOp op;
        int k;
        host::Error error;
        bool forever;
        std::string path_part;
        int seen = 0;
    };
    // Counts the call and returns the error it is to fail with, if any.
    std::optional<host::Error> count(FsOp op, const std::string& path);

    std::vector<Rule> rules_;
    std::vector<std::pair<std::string, host::Error>> unreadable_;
    int counts_[static_cast<int>(FsOp::move) + 1] = {};
};

}  // namespace ravelin::testing
