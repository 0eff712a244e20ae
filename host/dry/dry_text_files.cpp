// The dry host's text files: written, appended and cut back in memory; a file the real file
// system holds is read from it once, when first needed.

#include <memory>
#include <string>
#include <utility>

#include "host/dry/dry_folder.hpp"

namespace ravelin::host {

using dry::kNone;

namespace {

// Holds the same text object as the folder's texts map, so bytes appended through the handle show
// up in later reads by path, and the text outlives the map entry while the handle is open. An
// append cannot fail here, and the bytes stay in memory.
class DryOpenFile final : public OpenFile {
  public:
    explicit DryOpenFile(std::shared_ptr<dry::Text> text) : text_(std::move(text)) {}
    Appended append(std::string_view bytes) override {
        const auto size_before = static_cast<int64_t>(text_->size());
        text_->append(bytes);
        return {err::ok, size_before};
    }
    Error truncate(uint64_t size) override {
        text_->resize(static_cast<std::size_t>(size));
        return err::ok;
    }
    Error sync() override { return err::ok; }

  private:
    std::shared_ptr<dry::Text> text_;
};

}  // namespace

Error DryFileSystem::open_text(const std::string& path, bool create, Found& out, bool& made) {
    made = false;
    out = Found{};
    std::size_t slash = 0;
    std::string_view name;
    // Splits the path at its last separator: for "/a/b.txt", slash is 2, and the walk below gets
    // "/a/".
    if (const Error e = text_file_name(path, slash, name); e != err::ok) return e;
    Found folder;
    if (const Error e = walk(std::string_view(path).substr(0, slash + 1), folder); e != err::ok)
        return e;
    Folder& f = *folder.folder;
    uint32_t slot = kNone;
    bool ambiguous = false;
    const Error e = lookup(f, name, slot, ambiguous);
    // Not found is the one error that goes on, since the file may still be created; other errors
    // end the call before anything changes.
    if (e != err::ok && e != err::file_not_found) return e;
    out.parent = &f;
    if (slot != kNone) {
        if (f.entries.is_folder(slot)) return err::path_access_error;
        out.slot = slot;
        return err::ok;
    }
    if (!create) return err::file_not_found;
    // Asked only when a new entry is needed: an existing file has already returned above, whatever
    // write_error says.
    if (f.write_error != err::ok) return f.write_error;
    // A file made here, with the name as given.
    const std::string host_name = std::string(name);
    // Checked before push_back, so a refused name leaves no slot behind.
    if (host_name.size() > kMaxNameBytes) return err::name_too_long;  // as the host
    DirEntryView entry{name, host_name};
    entry.hidden = host_name.front() == '.';
    // The new slot comes after the real_count slots read from the real folder, so content never
    // looks for this file on the real file system.
    out.slot = f.entries.push_back(entry);
    std::string key;
    // Links the new name into the index that ignores case. It reads the name through the slot, so
    // the entry has to be stored first.
    f.fold(out.slot, key);
    f.texts[out.slot] = std::make_shared<dry::Text>();
    // Counts the new entry only; later appends or rewrites leave the counter alone, as a folder's
    // stamp tells of entries and not of contents.
    ++f.changes;
    made = true;
    return err::ok;
}

// Gives the one shared text of a slot, loading it on first use. Callers change that object
// directly, so an edit needs no storing back.
Error DryFileSystem::content(Folder& f, uint32_t slot, std::shared_ptr<dry::Text>& out) {
    if (const auto it = f.texts.find(slot); it != f.texts.end()) {
        out = it->second;
        return err::ok;
    }
    auto text = std::make_shared<dry::Text>();
    if (slot < f.real_count) {
        // Read from the real file system, under the name it knows the file by.
        std::string name(f.entries.name(slot));
        // The real file system still knows a renamed entry by its old name, found by position: if
        // slot 1 went from "a.txt" to "b.txt" here, entry 1 of the real listing still says
        // "a.txt". A listing of another length no longer lines up with the slots.
        if (f.entries.moved(slot)) {
            const Result<std::vector<DirEntry>> real_entries = real_.list(f.real_path);
            if (!real_entries.ok()) return real_entries.error;
            if (real_entries.value().size() != f.real_count)
                return err::io_error;  // changed meanwhile
            name = real_entries.value()[slot].name;
        }
        const Result<std::string> bytes = real_.read_text(f.real_path + name);
        if (!bytes.ok()) return bytes.error;
        text->append(bytes.value());
    }
    // Stored only after a successful read, so a failed one is tried again at the next call.
    f.texts[slot] = text;
    out = std::move(text);
    return err::ok;
}

Appended DryFileSystem::append_text(const std::string& path, std::string_view bytes) {
    Found r;
    bool made = false;
    if (const Error e = open_text(path, true, r, made); e != err::ok) return {e};
    std::shared_ptr<dry::Text> text;
    if (const Error e = content(*r.parent, r.slot, text); e != err::ok) return {e};
    // Taken before the bytes go in. A file made by this call gives -1, while one that existed but
    // was empty gives 0.
    const int64_t size_before = made ? -1 : static_cast<int64_t>(text->size());
    text->append(bytes);
    return {err::ok, size_before};
}

Error DryFileSystem::write_text(const std::string& path, std::string_view bytes) {
    Found r;
    bool made = false;
    if (const Error e = open_text(path, true, r, made); e != err::ok) return e;
    // Puts a fresh text in the slot without loading the old one, so the real file's bytes are
    // never read for it. A handle opened earlier keeps the former text, which paths no longer
    // reach.
    r.parent->texts[r.slot] = std::make_shared<dry::Text>(bytes);
    return err::ok;
}

Opened DryFileSystem::open_append(const std::string& path) {
    Found r;
    bool made = false;
    if (const Error e = open_text(path, true, r, made); e != err::ok) return {e};
    std::shared_ptr<dry::Text> text;
    // Loads the existing bytes at opening, so a read error is reported here and not by a later
    // append.
    if (const Error e = content(*r.parent, r.slot, text); e != err::ok) return {e};
    return {err::ok, std::make_unique<DryOpenFile>(std::move(text)), made};
}

Result<std::string> DryFileSystem::read_text(const std::string& path) {
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return failed(e, path);
    // The root has no parent, so the null test must come before the slot is looked up.
    if (r.parent == nullptr || r.parent->entries.is_folder(r.slot))
        return failed(err::path_access_error, path);
    std::shared_ptr<dry::Text> text;
    if (const Error e = content(*r.parent, r.slot, text); e != err::ok) return failed(e, path);
    return {err::ok, text->str()};
}

Error DryFileSystem::truncate(const std::string& path, uint64_t size) {
    Found r;
    if (const Error e = walk(path, r); e != err::ok) return e;
    if (r.parent == nullptr || r.parent->entries.is_folder(r.slot)) return err::path_access_error;
    std::shared_ptr<dry::Text> text;
    if (const Error e = content(*r.parent, r.slot, text); e != err::ok) return e;
    text->resize(static_cast<std::size_t>(size));
    return err::ok;
}

Error DryFileSystem::make_folder(const std::string& path) {
    std::string folder = path;
    // The closing separator makes walk treat the last name as a folder: "/a/b" is walked as
    // "/a/b/", and an empty path as "/".
    if (folder.empty() || folder.back() != kSeparator) folder += kSeparator;
    Found r;
    if (walk(folder, r) == err::ok) return err::ok;
    return err::path_access_error;
}

Error DryFileSystem::move(const std::string& old_path, const std::string& new_path) {
    // Must come first, because write_text would replace the text of an existing file without
    // complaint.
    if (find(new_path, true).ok()) return err::file_exists;
    const Result<std::string> bytes = read_text(old_path);
    if (!bytes.ok()) return bytes.error;
    // The move is a copy followed by a removal. Writing first means a refused new name leaves the
    // old file as it was.
    if (const Error e = write_text(new_path, bytes.value()); e != err::ok) return e;
    return remove(old_path);
}

}  // namespace ravelin::host
