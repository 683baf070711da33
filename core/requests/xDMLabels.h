#pragma once
// The direct-mail label window as the registers open it. The label window
// lies in the outreach part of the program, above the registers' layer, so a
// register fills a request and hands it to xDMLabelPrint; the outreach part
// installs the runner that shows the window for it when the program starts.
//
// The request never names a table: it carries the register's data set, the
// filter of its selected rows and the names of the fields that hold what a
// label needs. An empty name is a field the register does not have; it is
// never read.

#include <QString>

#include <functional>

namespace qb::tables {
class DataSet;
}

struct TDMLabelRequest {
    qb::tables::DataSet* SourceTable = nullptr; // the rows to label; moved while printing
    QString SourceFilter;                       // the selected rows: ZNM99 = "<mark>"
    QString MailFlagField;                      // "0" none, "1" first, "2" second, "3" both addresses
    QString PostNo1Field;                       // first address: postcode, area line, detail line
    QString Address1Field;
    QString Detail1Field;
    QString PostNo2Field; // second address; set: the window works with two addresses
    QString Address2Field;
    QString Detail2Field;
    QString CompanyField; // workplace or company name
    QString DeptField;
    QString TitleField;
    QString NameField;
    QString NumberField;          // the record's number (option 1)
    QString ChiefField;           // representative
    QString ContactField;         // contact person
    QString InfoField;            // customer information (options 6 and 7)
    bool NoSelectedPrint = false; // the selected-rows print is offered unless set

    // The field names that are set, in the order above.
    QStringList fieldNames() const;
};

// The requests of the three registers that print labels, each with the filter
// of the rows that carry the register's selection mark: the customers
// (QBM.DBF, one address), the anniversaries (ZNMS.DBF: workplace and home)
// and the companies (ZNC.DBF: branch and head office; the company name is
// the company line, the representative or the contact the addressee).
TDMLabelRequest xDMCustomerLabels(qb::tables::DataSet& customers, const QString& mark);
TDMLabelRequest xDMAnniversaryLabels(qb::tables::DataSet& anniversaries, const QString& mark);
TDMLabelRequest xDMCompanyLabels(qb::tables::DataSet& companies, const QString& mark);

// Shows the label window modally for the request and returns when it closed.
using TDMLabelRunner = std::function<void(const TDMLabelRequest& request)>;

// Installs the runner; returns the one it replaces (an empty one removes it).
TDMLabelRunner setDMLabelRunner(TDMLabelRunner runner);

// Runs the installed runner. False when none is installed (a program built
// without labels): the caller's button then does nothing.
bool xDMLabelPrint(const TDMLabelRequest& request);
