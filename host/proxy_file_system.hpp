/*
 * Hands each call with its arguments to the same-named method of one inner file system and returns
 * the answer unchanged. The only state is the reference to that inner object, so errors, results
 * and any effect on disk are the inner one's. A derived class replaces single methods and reaches
 * the wrapped object through inner(). Calls that the inner object makes on itself do not come back
 * through the proxy, so an override sees only what callers ask of the proxy.
 */
#pragma once
// A FileSystem that passes every call on to an inner one: the one base of every file system that
// forwards (the plan's logbook host, the test file systems that watch or change a few calls).
// Each derives from it and overrides only what it changes, so none can drop a call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.hpp"

namespace ravelin::host {

class ProxyFileSystem : public FileSystem {
  public:
    // Keeps a reference without owning it: inner has to outlive the proxy.
    explicit ProxyFileSystem(FileSystem& inner) : inner_(inner) {}

    // The inner file system makes the session and is not told of the proxy, so overrides in a
    // derived class are not handed on to it.
    [[nodiscard]] std::unique_ptr<Session> open_session_at(
        const std::string& start_folder, const FolderIdentity* expected) override {
        return inner_.open_session_at(start_folder, expected);
    }
    [[nodiscard]] SessionStart session_start() const override { return inner_.session_start(); }
    // Both callbacks go on as they are and are called by the inner file system directly; an
    // override that wants to watch or change entries has to pass its own visit.
    Error list_each(const std::string& folder, const std::function<void(std::size_t count)>& begin,
                    const std::function<void(const DirEntryView&)>& visit) override {
        return inner_.list_each(folder, begin, visit);
    }
    Result<std::string> find(const std::string& path, bool include_hidden) override {
        return inner_.find(path, include_hidden);
    }
    Result<bool> lists_exactly(const std::string& path) override {
        return inner_.lists_exactly(path);
    }
    Result<std::string> resolve(const std::string& path) override { return inner_.resolve(path); }
    // Default arguments follow the static type of the call, so the default is repeated here for
    // calls made through a ProxyFileSystem. The inner call always gets clash explicitly.
    [[nodiscard]] Error rename(const std::string& old_path, const std::string& new_path,
                               Clash clash = Clash::ignoring_case) override {
        return inner_.rename(old_path, new_path, clash);
    }
    // Batch calls reach the inner file system only; a rename that an override answers itself is
    // unknown to the batch there.
    void begin_batch() override { inner_.begin_batch(); }
    [[nodiscard]] std::vector<std::size_t> end_batch() override { return inner_.end_batch(); }
    [[nodiscard]] Error remove(const std::string& path) override { return inner_.remove(path); }
    [[nodiscard]] Error set_attributes(const std::string& path,
                                       const Attributes& attributes) override {
        return inner_.set_attributes(path, attributes);
    }
    Appended append_text(const std::string& path, std::string_view bytes) override {
        return inner_.append_text(path, bytes);
    }
    [[nodiscard]] Error write_text(const std::string& path, std::string_view bytes) override {
        return inner_.write_text(path, bytes);
    }
    // Separate from append_text: an override that watches appended text does not see this call
    // unless it overrides both.
    Opened open_append(const std::string& path) override { return inner_.open_append(path); }
    Result<std::string> read_text(const std::string& path) override {
        return inner_.read_text(path);
    }
    [[nodiscard]] Error truncate(const std::string& path, uint64_t size) override {
        return inner_.truncate(path, size);
    }
    Result<std::string> read_mark(const std::string& path) override {
        return inner_.read_mark(path);
    }
    [[nodiscard]] Error replace(const std::string& old_path, const std::string& new_path) override {
        return inner_.replace(old_path, new_path);
    }
    [[nodiscard]] Error sync_folder(const std::string& folder) override {
        return inner_.sync_folder(folder);
    }
    Result<FolderStamp> folder_stamp(const std::string& folder) override {
        return inner_.folder_stamp(folder);
    }
    [[nodiscard]] std::unique_ptr<meta::MetadataSource> metadata(const std::string& path) override {
        return inner_.metadata(path);
    }
    [[nodiscard]] std::vector<std::string> volumes() override { return inner_.volumes(); }
    [[nodiscard]] Error make_folder(const std::string& path) override {
        return inner_.make_folder(path);
    }
    // rename, replace and move are forwarded independently, so a derived class that has to catch
    // every change of path overrides all three.
    [[nodiscard]] Error move(const std::string& old_path, const std::string& new_path) override {
        return inner_.move(old_path, new_path);
    }

  protected:
    [[nodiscard]] FileSystem& inner() { return inner_; }
    // A reference member does not become const in a const method; this overload adds the const, so
    // const overrides can call only const methods of the inner file system.
    [[nodiscard]] const FileSystem& inner() const { return inner_; }

  private:
    // Being a reference, it cannot be pointed at another file system later, and a copied proxy
    // shares the same inner one.
    FileSystem& inner_;
};

}  // namespace ravelin::host
