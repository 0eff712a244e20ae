// The batch mode's printing of a run's or a plan's entries (app/batch.hpp).

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/batch_output.hpp"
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

int print_outcomes(const engine::Plan& plan, const std::string& start_folder, BatchStreams s,
                   bool journal_failed, bool listed, host::FileSystem* host_names) {
    const engine::PlanRows p(plan, start_folder);
    HostNames spelled(host_names);
    // listed: the window's list of files not processed holds something.
    bool not_done = listed;
    for (std::size_t row = 0; row < p.rows(); ++row) {
        const engine::FileOutcome& o = p.outcome(row);
        if (o.fate == engine::FileFate::renamed)
            write_record(s.out, host::to_utf8(p.old_name(row)), host::to_utf8(p.new_name(row)),
                         s.null);
        if (o.fate != engine::FileFate::not_done) continue;
        not_done = true;
        journal_failed = journal_failed || o.reason == engine::NotDoneReason::journal_not_written;
        std::string name = host::to_utf8(p.old_name(row));
        if (o.reason == engine::NotDoneReason::not_renamable) {
            // Its listed name stands in for what has no Windows-1252 form: show the host's.
            name.resize(name.rfind(host::kSeparator) + 1);  // npos + 1: the whole name goes
            name += spelled.of(o.path);
        }
        write_record(s.err, name,
                     o.reason == engine::NotDoneReason::none ? "nicht bearbeitet"
                                                             : host::to_utf8(p.what(row)),
                     s.null);
    }
    // The tree mode's numbering and shortening say which folders they worked on.
    if (const std::string note = p.chain_note(); !note.empty())
        s.err << "ravelin: " << host::to_utf8(note) << '\n';
    // A run that reports no entries (one that lists only the names it left) still names them.
    if (plan.entries.empty())
        for (const std::string& name : plan.report.not_processed) {
            not_done = true;
            write_record(s.err, host::to_utf8(name), "nicht bearbeitet", s.null);
        }
    s.out.flush();
    if (journal_failed) return kExitJournal;
    return not_done ? kExitNotAllDone : kExitDone;
}

}  // namespace ravelin::app
