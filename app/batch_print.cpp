// The batch mode's printing of a run's or a plan's entries (app/batch.hpp).

#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/batch_output.hpp"
#include "app/batch_parts.hpp"
#include "engine/plan_texts.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

OutcomePrinter::OutcomePrinter(std::string start_folder, BatchStreams s, BatchView* view)
    : names_(std::move(start_folder)), s_(s), view_(view) {}

void OutcomePrinter::entry(const engine::OutcomeView& o) {
    any_ = true;
    chain_.entry(o);
    if (o.fate == engine::FileFate::renamed) {
        append_record(out_, names_.old_name(o), names_.new_name(o.new_name), s_.null);
        constexpr std::size_t kWriteAt = 64 * 1024;
        if (out_.size() >= kWriteAt) write_out();
        return;
    }
    if (o.fate != engine::FileFate::not_done) return;
    not_done_ = true;
    journal_failed_ = journal_failed_ || o.reason == engine::NotDoneReason::journal_not_written;
    const std::string why = o.reason == engine::NotDoneReason::none
                                ? std::string("nicht bearbeitet")
                                : engine::fate_text(o);
    append_record(err_, names_.old_name(o), why, s_.null);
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
    s_.err << err_;
    // The tree mode's numbering and shortening say which folders they worked on.
    if (const std::string note = chain_.text(); !note.empty())
        s_.err << "ravelin: " << note << '\n';
    bool not_done = not_done_ || listed;  // listed: the window's list of files not processed
    // A run that reports no entries (one that lists only the names it left) still names them.
    if (!any_ && unlisted != nullptr)
        for (const std::string& name : *unlisted) {
            not_done = true;
            write_record(s_.err, name, "nicht bearbeitet", s_.null);
        }
    s_.out.flush();
    if (journal_failed || journal_failed_) return kExitJournal;
    return not_done ? kExitNotAllDone : kExitDone;
}

int print_outcomes(const engine::Plan& plan, const std::string& start_folder, BatchStreams s,
                   bool journal_failed, bool listed) {
    OutcomePrinter printer(start_folder, s);
    for (const engine::FileOutcome& o : plan.entries) printer.entry(o);
    return printer.finish(journal_failed, listed, &plan.report.not_processed);
}

}  // namespace ravelin::app
