#pragma once
// The e-mail window as the main window, the cards and the registers open it.
// The window lies in the outreach part of the program, above their layers, so
// an opener fills a request and hands it to xMailSend; the outreach part
// installs the runner that gives it to the e-mail window of the run (QBRun
// only: where no e-mail window lives, nothing happens).
//
// Modes:
//   "N" an empty list (the main window);
//   "P" one addressee: MailName and MailAddr are the name and the address (the cards);
//   "A" every row of MailTable as its query lets them through: MailName and
//       MailAddr are the names of its name and address fields (the registers).
// A register sets the query of its selection before the call and restores its
// own right after: the list is filled while the window is shown.

#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

struct TMailRequest {
    QString MailMode = QStringLiteral("N");
    QString MailName;
    QString MailAddr;
    qb::tables::DataSet* MailTable = nullptr; // mode "A" only; moved while the list is filled
};

// The requests of the openers: an empty list, one addressee, and the selected
// rows of the customers (QBM.DBF: name QBM03, address ZNM18) and of the
// companies (ZNC.DBF: company name ZNM01, address ZNM18).
TMailRequest xMailNone();
TMailRequest xMailOne(const QString& name, const QString& address);
TMailRequest xMailCustomers(qb::tables::DataSet& customers);
TMailRequest xMailCompanies(qb::tables::DataSet& companies);

// Gives the request to the e-mail window and shows it, without waiting for
// the user; false when there is no e-mail window.
using TMailRunner = std::function<bool(const TMailRequest& request)>;

// Installs the runner; returns the one it replaces (an empty one removes it).
TMailRunner setMailRunner(TMailRunner runner);

// Runs the installed runner. False when none is installed or it has no window
// (a program built without e-mail): the caller's button then does nothing.
bool xMailSend(const TMailRequest& request);
