/*
 * Decides for each intercepted call whether it fails or reaches the wrapped file system. An
 * override first gives its kind and path to count(), which tallies the call and checks it against
 * the rules; an error from there goes straight back and the inner file system is not touched.
 * Files opened through open_append come back wrapped, so their appends and cuts take the same way.
 * Tallies and rules belong to the whole object and last until clear().
 */
#include "testing/failing_file_system.hpp"

#include <utility>

namespace ravelin::testing {

namespace {
// The enumerator's value is its slot in counts_, whose size is taken from FsOp::move: a kind added
// after move would fall outside the array.
int index_of(FsOp op) {
    return static_cast<int>(op);
}
}  // namespace

void FailingFileSystem::fail(FsOp op, int k, host::Error error, bool forever,
                             std::string path_part) {
    rules_.push_back({op, k, error, forever, std::move(path_part)});
}

// The tallies go back to zero along with the rules, so calls() then reports only what came
// afterwards.
void FailingFileSystem::clear() {
    rules_.clear();
    unreadable_.clear();
    for (int& c : counts_) c = 0;
}

// Calls that were made to fail are included; for FsOp::any this is the total over all kinds.
int FailingFileSystem::calls(FsOp op) const {
    return counts_[index_of(op)];
}

std::optional<host::Error> FailingFileSystem::count(FsOp op, const std::string& path) {
    ++counts_[index_of(op)];
    ++counts_[index_of(FsOp::any)];
    std::optional<host::Error> result;
    // Each matching rule advances its own seen, even when an earlier rule has already supplied the
    // error, so its k keeps its meaning; of several rules due at once, the one set first wins.
    // With k = 2 the first matching call gives n = 1 and passes, the second fails, and the third,
    // with n = 3, fails only under forever.
    for (Rule& rule : rules_) {
        if (rule.op != op && rule.op != FsOp::any) continue;
        if (!rule.path_part.empty() && path.find(rule.path_part) == std::string::npos) continue;
        const int n = ++rule.seen;
        if (!result && (n == rule.k || (rule.forever && n > rule.k))) result = rule.error;
    }
    return result;
}

host::Error FailingFileSystem::list_each(
    const std::string& folder, const std::function<void(std::size_t count)>& begin,
    const std::function<void(const host::DirEntryView&)>& visit) {
    // On a chosen failure neither begin nor visit is called.
    if (const auto e = count(FsOp::list, folder)) return *e;
    return inner().list_each(folder, begin, visit);
}

// A question about the folder's listing counts as a list of it.
host::Result<bool> FailingFileSystem::lists_exactly(const std::string& path) {
    if (const auto e = count(FsOp::list, path)) return {*e};
    return inner().lists_exactly(path);
}

host::Result<std::string> FailingFileSystem::find(const std::string& path, bool include_hidden) {
    if (const auto e = count(FsOp::find, path)) return {*e};
    return inner().find(path, include_hidden);
}

host::Result<std::string> FailingFileSystem::resolve(const std::string& path) {
    if (const auto e = count(FsOp::resolve, path)) return {*e};
    return inner().resolve(path);
}

host::Error FailingFileSystem::rename(const std::string& old_path, const std::string& new_path,
                                      Clash clash) {
    // Only the old path is held against path_part, so a rule cannot be aimed at the new name.
    if (const auto e = count(FsOp::rename, old_path)) return *e;
    return inner().rename(old_path, new_path, clash);
}

host::Error FailingFileSystem::remove(const std::string& path) {
    if (const auto e = count(FsOp::remove, path)) return *e;
    return inner().remove(path);
}

host::Error FailingFileSystem::set_attributes(const std::string& path,
                                              const host::Attributes& attributes) {
    if (const auto e = count(FsOp::set_attributes, path)) return *e;
    return inner().set_attributes(path, attributes);
}

host::Appended FailingFileSystem::append_text(const std::string& path, std::string_view bytes) {
    if (const auto e = count(FsOp::append_text, path)) return {*e};
    return inner().append_text(path, bytes);
}

host::Error FailingFileSystem::write_text(const std::string& path, std::string_view bytes) {
    if (const auto e = count(FsOp::write_text, path)) return *e;
    return inner().write_text(path, bytes);
}

// Keeps a reference to the file system that opened it, which must outlive it: appends and cuts are
// counted there and meet its rules. The other calls go through uncounted, so no rule can make them
// fail.
class FailingFileSystem::FailingOpenFile final : public host::OpenFile {
  public:
    FailingOpenFile(FailingFileSystem& owner, std::string path,
                    std::unique_ptr<host::OpenFile> inner)
        : owner_(owner), path_(std::move(path)), inner_(std::move(inner)) {}

    host::Appended append(std::string_view bytes) override {
        if (const auto e = owner_.count(FsOp::append_text, path_)) return {*e};
        return inner_->append(bytes);
    }
    host::Error truncate(uint64_t size) override {
        if (const auto e = owner_.count(FsOp::truncate, path_)) return *e;
        return inner_->truncate(size);
    }
    host::Error sync() override { return inner_->sync(); }
    host::Error overwrite(uint64_t offset, std::string_view bytes) override {
        return inner_->overwrite(offset, bytes);
    }
    host::Error set_mark(std::string_view text) override { return inner_->set_mark(text); }

  private:
    FailingFileSystem& owner_;
    std::string path_;
    std::unique_ptr<host::OpenFile> inner_;
};

host::Opened FailingFileSystem::open_append(const std::string& path) {
    if (const auto e = count(FsOp::open_append, path)) return {*e};
    host::Opened opened = inner().open_append(path);
    // Only a successful open is wrapped; a failed one is returned as it came.
    if (opened.ok())
        opened.file = std::make_unique<FailingOpenFile>(*this, path, std::move(opened.file));
    return opened;
}

host::Result<std::string> FailingFileSystem::read_text(const std::string& path) {
    if (const auto e = count(FsOp::read_text, path)) return {*e};
    host::Result<std::string> read = inner().read_text(path);
    // The text can be sought only in bytes already read, so the inner read takes place even where
    // its result is then replaced. A read that failed by itself keeps its own error.
    for (const auto& [text, error] : unreadable_) {
        if (!read.ok() || read.value().find(text) == std::string::npos) continue;
        return {error};
    }
    return read;
}

void FailingFileSystem::fail_reads_holding(std::string text, host::Error error) {
    unreadable_.emplace_back(std::move(text), error);
}

host::Error FailingFileSystem::truncate(const std::string& path, uint64_t size) {
    if (const auto e = count(FsOp::truncate, path)) return *e;
    return inner().truncate(path, size);
}

host::Error FailingFileSystem::make_folder(const std::string& path) {
    if (const auto e = count(FsOp::make_folder, path)) return *e;
    return inner().make_folder(path);
}

host::Error FailingFileSystem::move(const std::string& old_path, const std::string& new_path) {
    if (const auto e = count(FsOp::move, old_path)) return *e;
    return inner().move(old_path, new_path);
}

host::Result<host::FolderStamp> FailingFileSystem::folder_stamp(const std::string& folder) {
    if (const auto e = count(FsOp::folder_stamp, folder)) return {*e};
    return inner().folder_stamp(folder);
}

}  // namespace ravelin::testing
