/*
 * Supplies a pass-through body for the calls overridden here, so that a derived test class need
 * write only the ones it cares about. Arguments and results go through unchanged, and the class
 * has no state beyond the reference to the inner file system. An override in a derived class sees
 * the calls made on the wrapper, not those the inner one makes on itself.
 */
#pragma once
// A FileSystem for tests that passes every call on to an inner one. Test file systems that
// watch or change a few calls derive from it and override just those.

#include "host/file_system.hpp"

namespace ravelin::testing {

class ForwardingFileSystem : public host::FileSystem {
  public:
    // The inner file system is borrowed, not owned, and must outlive this object.
    explicit ForwardingFileSystem(host::FileSystem& inner) : inner_(inner) {}

    // The session is the inner one's own: it is handed on without a wrapper, so a derived class
    // that wants to watch it must override this and wrap the result.
    std::unique_ptr<host::Session> open_session(const std::string& start_folder) override {
        return inner_.open_session(start_folder);
    }
    std::unique_ptr<host::Session> open_session_as(const std::string& start_folder,
                                                   const host::FolderIdentity& id) override {
        return inner_.open_session_as(start_folder, id);
    }
    host::SessionStart session_start() const override { return inner_.session_start(); }
    host::Result<std::vector<host::DirEntry>> list(const std::string& folder) override {
        return inner_.list(folder);
    }
    host::Result<std::string> find(const std::string& path, bool include_hidden) override {
        return inner_.find(path, include_hidden);
    }
    host::Result<bool> lists_exactly(const std::string& path) override {
        return inner_.lists_exactly(path);
    }
    host::Result<std::string> resolve(const std::string& path) override {
        return inner_.resolve(path);
    }
    host::Error rename(const std::string& old_path, const std::string& new_path,
                       Clash clash = Clash::ignoring_case) override {
        // The clash rule is passed on explicitly, so the inner call uses the caller's choice and
        // not a default of its own.
        return inner_.rename(old_path, new_path, clash);
    }
    // No batch state is kept here. A derived class that answers a rename itself, without calling
    // the inner one, keeps that rename out of the inner file system's batch.
    void begin_batch() override { inner_.begin_batch(); }
    std::vector<std::size_t> end_batch() override { return inner_.end_batch(); }
    host::Error remove(const std::string& path) override { return inner_.remove(path); }
    std::unique_ptr<host::meta::MetadataSource> metadata(const std::string& path) override {
        return inner_.metadata(path);
    }
    host::Error set_attributes(const std::string& path,
                               const host::Attributes& attributes) override {
        return inner_.set_attributes(path, attributes);
    }
    host::Appended append_text(const std::string& path, std::string_view bytes) override {
        return inner_.append_text(path, bytes);
    }
    host::Error write_text(const std::string& path, std::string_view bytes) override {
        return inner_.write_text(path, bytes);
    }
    // Appends through the opened file go directly to the inner handle and do not pass append_text
    // above; FailingFileSystem wraps the handle for that reason.
    host::Opened open_append(const std::string& path) override { return inner_.open_append(path); }
    host::Result<std::string> read_text(const std::string& path) override {
        return inner_.read_text(path);
    }
    host::Error truncate(const std::string& path, uint64_t size) override {
        return inner_.truncate(path, size);
    }
    host::Result<host::FolderStamp> folder_stamp(const std::string& folder) override {
        return inner_.folder_stamp(folder);
    }
    host::Result<std::string> read_mark(const std::string& path) override {
        return inner_.read_mark(path);
    }
    host::Error replace(const std::string& old_path, const std::string& new_path) override {
        return inner_.replace(old_path, new_path);
    }
    host::Error sync_folder(const std::string& folder) override {
        return inner_.sync_folder(folder);
    }
    std::vector<std::string> volumes() override { return inner_.volumes(); }
    host::Error make_folder(const std::string& path) override { return inner_.make_folder(path); }
    host::Error move(const std::string& old_path, const std::string& new_path) override {
        return inner_.move(old_path, new_path);
    }

  protected:
    // Lets an override carry out the real call after its own work; calling the same method on
    // itself instead would recurse.
    [[nodiscard]] host::FileSystem& inner() { return inner_; }

  private:
    host::FileSystem& inner_;
};

}  // namespace ravelin::testing
