// The session of the Linux file system: the folders a run works in, held open as handles.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/path_shape.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using posix::Fd;

// The open session owns what is kept between its calls; the file system points at it while it
// is the open one.
class PosixFileSystem::OpenSession final : public Session {
  public:
    explicit OpenSession(PosixFileSystem& fs) : fs_(fs) {}
    ~OpenSession() override {
        if (fs_.state_ != &state) return;  // another one was opened since
        fs_.state_ = nullptr;
        fs_.listings_.set_opener(nullptr);
    }

    SessionState state;

  private:
    PosixFileSystem& fs_;
};

namespace {

bool same_folder(const struct stat& st, dev_t dev, ino_t ino) {
    return st.st_dev == dev && st.st_ino == ino;
}

}  // namespace

SessionStart PosixFileSystem::session_start() const {
    return state_ == nullptr ? SessionStart{} : state_->start_of();
}

SessionStart PosixFileSystem::SessionState::start_of() const {
    if (!start_ok) return {};
    return {true, given, start_id};
}

std::unique_ptr<Session> PosixFileSystem::open_session_at(const std::string& start_folder,
                                                          const FolderIdentity* expected) {
    // One at a time: another while one is open is refused (the open one keeps its handles).
    if (state_ != nullptr) return nullptr;
    auto session = std::make_unique<OpenSession>(*this);
    SessionState& s = session->state;
    state_ = &s;
    listings_.set_opener(this);
    if (!start_folder.empty()) {
        s.confined = true;
        std::string path = start_folder;
        if (path.back() != kSeparator) path += kSeparator;
        s.given = path;
        // The start folder may lie on a path through links the user chose, and may be a link
        // itself: it is opened as its path leads. It is the run's folder only when it is the
        // folder the window listed (same device and inode as the kept listing of that path);
        // with no listing kept, only when its last name is no link. A restore's start folder is
        // the run's only when it is the very folder the run worked in (its recorded identity).
        Resolved r;
        if (resolve_path(path, Spelling::as_given, r) == err::ok) {
            s.start = r.full.empty() ? std::string("/") : r.full;
            Fd fd(::open(s.start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            struct stat st {};
            if (fd.ok() && ::fstat(fd.get(), &st) == 0) {
                bool same = false;
                if (expected != nullptr) {
                    same = same_folder(st, static_cast<dev_t>(expected->device),
                                       static_cast<ino_t>(expected->inode));
                } else if (const FolderListings::Listing* kept = listings_.find(s.start)) {
                    same = same_folder(st, kept->device(), kept->inode());
                } else {
                    Fd own(
                        ::open(s.start.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                    struct stat own_st {};
                    same = own.ok() && ::fstat(own.get(), &own_st) == 0 &&
                           same_folder(own_st, st.st_dev, st.st_ino);
                }
                if (same) {
                    s.start_id = {static_cast<uint64_t>(st.st_dev),
                                  static_cast<uint64_t>(st.st_ino)};
                    s.handles.emplace(s.start, FolderHandle{std::move(fd), st.st_dev, st.st_ino});
                    s.start_ok = true;
                }
            }
        } else {
            // Not even there: every call below it fails.
            std::string_view body = path;
            body.remove_suffix(1);
            s.start = body.empty() ? std::string("/") : std::string(body);
        }
    }
    return session;
}

int PosixFileSystem::folder_fd(const std::string& folder) {
    return confined() ? state_->handle_of(folder) : kByPath;
}

int PosixFileSystem::SessionState::handle_of(const std::string& folder) {
    if (!confined) return kByPath;
    SessionState& session = *this;
    if (session.last_handle != nullptr && folder == session.last)
        return session.last_handle->fd.get();
    const std::string& start = session.start;
    const bool root = start.size() == 1;
    if (folder.size() < start.size() || folder.compare(0, start.size(), start) != 0 ||
        (!root && folder.size() > start.size() && folder[start.size()] != kSeparator))
        return kByPath;
    if (!session.start_ok) {
        errno = ENOENT;
        return kRefused;
    }
    auto it = session.handles.find(folder);
    if (it == session.handles.end()) {
        // Name by name from the start folder, each folder opened below its parent's handle.
        it = session.handles.find(start);
        std::size_t pos = root ? 0 : start.size();
        while (pos < folder.size()) {
            std::size_t next = folder.find(kSeparator, pos + 1);
            if (next == std::string::npos) next = folder.size();
            const std::string path = folder.substr(0, next);
            auto child = session.handles.find(path);
            if (child == session.handles.end()) {
                const std::string name = folder.substr(pos + 1, next - pos - 1);
                Fd fd(::openat(it->second.fd.get(), name.c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                struct stat st {};
                if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
                    if (errno == ELOOP) errno = ENOTDIR;  // a link where the folder was
                    return kRefused;
                }
                child =
                    session.handles.emplace(path, FolderHandle{std::move(fd), st.st_dev, st.st_ino})
                        .first;
            }
            it = child;
            pos = next;
        }
    }
    session.last = folder;
    session.last_handle = &it->second;
    return it->second.fd.get();
}

bool PosixFileSystem::of_session(const std::string& folder, const FolderListings::Listing* l) {
    const int at = folder_fd(folder);
    if (at == kByPath) return true;
    if (at == kRefused || l == nullptr) return false;
    return l->device() == state_->last_handle->dev && l->inode() == state_->last_handle->ino;
}

FolderListings::Listing* PosixFileSystem::session_listing(const std::string& folder,
                                                          FolderListings::Listing* l) {
    if (of_session(folder, l)) return l;
    if (folder_fd(folder) == kRefused) return nullptr;
    FolderListings::Listing* fresh = nullptr;
    (void)listings_.read(folder, &fresh);  // through the handle
    return fresh;
}

void PosixFileSystem::session_renamed(const std::string& folder, std::string_view name,
                                      std::string_view new_name) {
    if (state_ != nullptr) state_->renamed(folder, name, new_name);
}

void PosixFileSystem::SessionState::renamed(const std::string& folder, std::string_view name,
                                            std::string_view new_name) {
    // A lookup through this folder may find another entry now; one of the folder itself (its
    // files renamed) stands.
    for (KnownFolder& k : known) {
        const std::string& full = k.found.full;
        if (!k.path.empty() && full.size() > folder.size() &&
            full.compare(0, folder.size(), folder) == 0 &&
            (folder.back() == kSeparator || full[folder.size()] == kSeparator))
            k.path.clear();
    }
    if (!alias_host.empty() && alias_host.size() > folder.size() &&
        alias_host.compare(0, folder.size(), folder) == 0 &&
        (folder.back() == kSeparator || alias_host[folder.size()] == kSeparator))
        alias_host.clear();
    if (!confined || handles.size() < 2) return;
    // Only a folder the session holds (a file, most often, is none).
    SessionState& session = *this;
    session.forget_path.assign(folder);
    if (session.forget_path.empty() || session.forget_path.back() != kSeparator)
        session.forget_path += kSeparator;
    session.forget_path.append(name);
    if (session.handles.count(session.forget_path) == 0) return;
    // A change of case only leaves the same folder under a name its old spelling still finds:
    // the walk, which renames a folder after its files and then goes on below it by the path it
    // knew, keeps reaching it through the handles held.
    if (utf8::equal_ignoring_case(name, new_name)) return;
    // Its handles and those below it go with the old name (the start folder's stays).
    for (auto it = session.handles.begin(); it != session.handles.end();) {
        const std::string& path = it->first;
        const bool below = path.size() >= session.forget_path.size() &&
                           path.compare(0, session.forget_path.size(), session.forget_path) == 0 &&
                           (path.size() == session.forget_path.size() ||
                            path[session.forget_path.size()] == kSeparator);
        if (below && path != session.start)
            it = session.handles.erase(it);
        else
            ++it;
    }
    session.last.clear();
    session.last_handle = nullptr;
}

bool PosixFileSystem::session_knows(std::string_view path, int spelling, Resolved& out) {
    return state_ != nullptr && state_->knows(path, spelling, out, listings_);
}

bool PosixFileSystem::SessionState::knows(std::string_view path, int spelling, Resolved& out,
                                          FolderListings& listings) const {
    if (path.empty() || path.back() != kSeparator) return false;
    for (const KnownFolder& k : known) {
        if (k.spelling != spelling || k.path != path) continue;
        listings.catch_up();  // what the watches saw since (lost events drop every listing)
        for (const KnownFolder::Used& u : k.used) {
            const FolderListings::Listing* l = listings.find(u.folder);
            if (l == nullptr || !l->watched() || l->reading_number() != u.reading ||
                l->change_count() != u.changes)
                return false;
        }
        out = k.found;
        return true;
    }
    return false;
}

void PosixFileSystem::session_learnt(std::string_view path, int spelling, const Resolved& found) {
    if (state_ != nullptr) state_->learnt(path, spelling, found, listings_);
}

void PosixFileSystem::SessionState::learnt(std::string_view path, int spelling,
                                           const Resolved& found, FolderListings& listings) {
    if (path.size() < 2 || path.back() != kSeparator) return;
    // Every name found in other capitals was found in a watched listing: whoever changes that
    // folder later is seen. The path as asked, as listed and as the host spells it go name by
    // name side by side.
    const std::string_view listed = found.spelled;
    const std::string_view host = found.full;
    std::size_t a = 1;  // in path
    std::size_t b = 1;  // in listed
    std::size_t c = 1;  // in host
    std::string folder = "/";
    std::vector<KnownFolder::Used> used;
    while (a < path.size()) {
        const std::size_t a_end = path.find(kSeparator, a);
        const std::size_t b_end = listed.find(kSeparator, b);
        if (b_end == std::string_view::npos) return;  // not the same shape: kept nowhere
        std::size_t c_end = host.find(kSeparator, c);
        if (c_end == std::string_view::npos) c_end = host.size();
        if (path.substr(a, a_end - a) != listed.substr(b, b_end - b)) {
            const FolderListings::Listing* l = listings.find(folder);
            if (l == nullptr || !l->watched()) return;
            used.push_back({folder, l->reading_number(), l->change_count()});
        }
        folder.assign(host.substr(0, c_end));
        a = a_end + 1;
        b = b_end + 1;
        c = c_end + 1;
    }
    if (b != listed.size()) return;
    KnownFolder& k = known[known_next];
    known_next = (known_next + 1) % known.size();
    k.path.assign(path);
    k.spelling = spelling;
    k.found = found;
    k.used = std::move(used);
}

bool PosixFileSystem::session_same_folder(std::string_view old_part, std::string_view new_part) {
    if (!confined() || old_part.size() < 2 || old_part.size() != new_part.size() ||
        old_part.back() != kSeparator || new_part.back() != kSeparator)
        return false;
    SessionState& s = *state_;
    // Outside a batch nobody reads the watches after the rename for the folder's sake.
    if (!in_batch_) listings_.catch_up();
    if (!s.alias_host.empty() && s.alias_old == old_part && s.alias_new == new_part) {
        // Nothing was kept, dropped or changed by others since it was last seen to stand: it
        // stands. Otherwise each listing a name was found in in other capitals tells.
        if (s.alias_outside == listings_.outside_changes() && s.alias_epoch == listings_.epoch())
            return true;
        const bool stands =
            std::all_of(s.alias_used.begin(), s.alias_used.end(), [&](const auto& u) {
                const FolderListings::Listing* l = listings_.find(u.folder);
                return l != nullptr && l->watched() && l->reading_number() == u.reading &&
                       l->change_count() == u.changes;
            });
        if (stands) {
            s.alias_outside = listings_.outside_changes();
            s.alias_epoch = listings_.epoch();
            return true;
        }
    }
    s.alias_host.clear();
    if (!plainly_written(old_part)) return false;
    // Name by name in the kept listings, as far as the watches were read: where the new
    // spelling differs, the listing of the folder above holds the old name as a folder and no
    // other entry of that key. Then each new name finds the old one, as a lookup would.
    std::vector<SessionState::KnownFolder::Used> used;
    std::string host = "/";
    bool derived = true;
    for (std::size_t a = 1; a < old_part.size() && derived;) {
        const std::size_t end = old_part.find(kSeparator, a);
        const std::string_view old_name = old_part.substr(a, end - a);
        const std::string_view new_name = new_part.substr(a, end - a);
        const std::string old_host = std::string(old_name);
        if (new_part[end] != kSeparator) return false;
        if (old_name != new_name) {
            const FolderListings::Listing* l = listings_.watched(host);
            const std::string key = utf8::fold_key(new_name);
            const uint32_t slot = l != nullptr && key == utf8::fold_key(old_name)
                                      ? l->slot_of(old_host)
                                      : FolderListings::kNoSlot;
            derived = slot != FolderListings::kNoSlot && l->is_folder(slot) &&
                      !l->has_twin(key, old_host);
            if (derived) used.push_back({host, l->reading_number(), l->change_count()});
        }
        if (host.size() > 1) host += kSeparator;
        host += old_host;
        a = end + 1;
    }
    if (derived) {
        s.alias_old.assign(old_part);
        s.alias_new.assign(new_part);
        s.alias_host = std::move(host);
        s.alias_used = std::move(used);
        s.alias_outside = listings_.outside_changes();
        s.alias_epoch = listings_.epoch();
        return true;
    }
    // Looked up as any path is (or as the session remembers it), and kept when the lookup was.
    Resolved found;
    if (resolve_path(new_part, Spelling::as_given, found) != err::ok) return false;
    std::string_view body = old_part;
    body.remove_suffix(1);
    if (found.full != std::string(body)) return false;
    // Kept only with the same shape as the old part, name for name.
    if (!same_folder_shape(old_part, new_part)) return true;
    for (const SessionState::KnownFolder& k : s.known) {
        if (k.spelling != static_cast<int>(Spelling::as_given) || k.path != new_part) continue;
        s.alias_old.assign(old_part);
        s.alias_new.assign(new_part);
        s.alias_host = found.full;
        s.alias_used = k.used;
        s.alias_outside = listings_.outside_changes();
        s.alias_epoch = listings_.epoch();
        break;
    }
    return true;
}

}  // namespace ravelin::host
