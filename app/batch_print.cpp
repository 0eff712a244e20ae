// The batch mode's printing of a run's or a plan's entries (app/batch.hpp).

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/batch_output.hpp"
#include "app/batch_parts.hpp"
#include "engine/plan_texts.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

// The host's spelling of names the journal cannot hold, whose listed form shows '?' for what
// has no Windows-1252 form: looked up in their folder (read once) after the run, which leaves
// such names as they are. Two names listed alike are given in the folder's order.
class HostNames {
  public:
    explicit HostNames(host::FileSystem* fs) : fs_(fs) {}

    // The host's bytes of the last name of path (as listed); its UTF-8 form when none is found.
    std::string of(const std::string& path) {
        const std::size_t slash = path.rfind(host::kSeparator);
        const std::string folder = path.substr(0, slash + 1);
        const std::string name = path.substr(slash + 1);
        if (fs_ != nullptr && !folders_.contains(folder)) {
            auto& names = folders_[folder];
            host::Result<std::vector<host::DirEntry>> listed = fs_->list(folder);
            for (const host::DirEntry& e : listed.value())
                if (!e.renamable) names[e.name].push_back(e.host_name);
        }
        const auto in = folders_.find(folder);
        if (in != folders_.end()) {
            const auto found = in->second.find(name);
            if (found != in->second.end() && !found->second.empty()) {
                std::string host_name = std::move(found->second.front());
                found->second.pop_front();
                return host_name;
            }
        }
        return host::to_utf8(name);
    }

  private:
    host::FileSystem* fs_;
    // folder -> listed name -> the host names not yet given out
    std::map<std::string, std::map<std::string, std::deque<std::string>>> folders_;
};

}  // namespace

OutcomePrinter::OutcomePrinter(std::string start_folder, BatchStreams s,
                               host::FileSystem* host_names, BatchView* view)
    : names_(std::move(start_folder)), s_(s), host_names_(host_names), view_(view) {}

void OutcomePrinter::entry(const engine::OutcomeView& o) {
    any_ = true;
    chain_.entry(o);
    if (o.fate == engine::FileFate::renamed) {
        append_record(out_, host::to_utf8(names_.old_name(o)),
                      host::to_utf8(names_.new_name(o.new_name)), s_.null);
        constexpr std::size_t kWriteAt = 64 * 1024;
        if (out_.size() >= kWriteAt) write_out();
        return;
    }
    if (o.fate != engine::FileFate::not_done) return;
    not_done_ = true;
    journal_failed_ = journal_failed_ || o.reason == engine::NotDoneReason::journal_not_written;
    const std::string why = o.reason == engine::NotDoneReason::none
                                ? std::string("nicht bearbeitet")
                                : host::to_utf8(engine::fate_text(o));
    std::string name = host::to_utf8(names_.old_name(o));
    if (o.reason == engine::NotDoneReason::not_renamable) {
        // Its listed name stands in for what has no Windows-1252 form: the host's is shown,
        // looked up once the run has left the folder.
        spelled_.push_back({err_.size(), std::move(name), std::string(o.path), why});
        return;
    }
    append_record(err_, name, why, s_.null);
}

void OutcomePrinter::write_out() {
    if (out_.empty()) return;
    if (view_ != nullptr) view_->end_progress();
    s_.out.write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
}

int OutcomePrinter::finish(bool journal_failed, bool listed,
                           const std::vector<std::string>* unlisted) {
    write_out();
    HostNames spelled(host_names_);
    std::size_t at = 0;
    std::string record;
    for (Spelled& n : spelled_) {
        n.shown.resize(n.shown.rfind(host::kSeparator) + 1);  // npos + 1: the whole name goes
        n.shown += spelled.of(n.path);
        record.assign(err_, at, n.at - at);
        append_record(record, n.shown, n.why, s_.null);
        s_.err << record;
        at = n.at;
    }
    s_.err << std::string_view(err_).substr(at);
    // The tree mode's numbering and shortening say which folders they worked on.
    if (const std::string note = chain_.text(); !note.empty())
        s_.err << "ravelin: " << host::to_utf8(note) << '\n';
    bool not_done = not_done_ || listed;  // listed: the window's list of files not processed
    // A run that reports no entries (one that lists only the names it left) still names them.
    if (!any_ && unlisted != nullptr)
        for (const std::string& name : *unlisted) {
            not_done = true;
            write_record(s_.err, host::to_utf8(name), "nicht bearbeitet", s_.null);
        }
    s_.out.flush();
    if (journal_failed || journal_failed_) return kExitJournal;
    return not_done ? kExitNotAllDone : kExitDone;
}

int print_outcomes(const engine::Plan& plan, const std::string& start_folder, BatchStreams s,
                   bool journal_failed, bool listed, host::FileSystem* host_names) {
    OutcomePrinter printer(start_folder, s, host_names);
    for (const engine::FileOutcome& o : plan.entries) printer.entry(o);
    return printer.finish(journal_failed, listed, &plan.report.not_processed);
}

}  // namespace ravelin::app
