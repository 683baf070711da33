#pragma once
// What the two report drivers share: the status window of an output pass and
// the end of an output (preview, text-file message, Excel export).

#include "core/report/xPrtOn.h"

#include <functional>
#include <memory>

class TFormPrtStat;

namespace qb::report {

// The message after a text-file output.
QString textFileMessage(const QString& fileName);
// The status text of a page.
QString printingPageText(int pageNo);

// The status window of one output pass: created and shown with the pass,
// hidden and freed with it, its pointer in the driver's StatusForm meanwhile.
class StatusPass {
  public:
    StatusPass(TFormPrtStat*& field, const QString& title);
    ~StatusPass();
    StatusPass(const StatusPass&) = delete;
    StatusPass& operator=(const StatusPass&) = delete;

  private:
    TFormPrtStat*& m_field;
    std::unique_ptr<TFormPrtStat> m_form;
};

// True for the targets that print: "PRT", "SCR", "TXT", and "EXC" when allowed.
bool printsTo(const QString& target, bool excel);

// Starts the output; false (after telling the user) when the printer cannot
// start a document.
bool openOutput(TxPrtOn& p, const QString& title);
// Closes the output and shows its result: the preview of "SCR", the message
// of "TXT", the Excel export of the rows of "EXC" (TFormDBF2Excel, titled
// with the job name).
void finishOutput(TxPrtOn& p, const QString& jobName);

} // namespace qb::report
