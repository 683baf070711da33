// The label request and its runner.
#include "core/requests/xDMLabels.h"

#include "core/module/xModuleQuery.h"

#include <QStringList>

#include <utility>

// Builds label requests, which tie a register's data set to a row filter and to field names, and
// passes them to the one installed runner. The builders set just the fields their register has;
// fieldNames leaves out the empty ones. A request holds a plain pointer to the data set, which
// must therefore outlive it. Until setDMLabelRunner has installed a runner, xDMLabelPrint shows
// nothing and returns false.
QStringList TDMLabelRequest::fieldNames() const {
    QStringList names;
    // The order of this list is the order of the result: a customer request gives ZNM39, QBM21,
    // QBM22, QBM23, QBM03, QBM01.
    for (const QString* f : {&MailFlagField, &PostNo1Field, &Address1Field, &Detail1Field, &PostNo2Field,
                             &Address2Field, &Detail2Field, &CompanyField, &DeptField, &TitleField,
                             &NameField, &NumberField, &ChiefField, &ContactField, &InfoField})
        if (!f->isEmpty()) names << *f;
    return names;
}

TDMLabelRequest xDMCustomerLabels(qb::tables::DataSet& customers, const QString& mark) {
    TDMLabelRequest r;
    r.SourceTable = &customers;
    r.SourceFilter = QStringLiteral("ZNM99 = ") + xQuoted(mark);
    r.MailFlagField = QStringLiteral("ZNM39");
    r.PostNo1Field = QStringLiteral("QBM21");
    r.Address1Field = QStringLiteral("QBM22");
    r.Detail1Field = QStringLiteral("QBM23");
    r.NameField = QStringLiteral("QBM03");
    // The second address stays unset, which keeps the label window to one address.
    r.NumberField = QStringLiteral("QBM01");
    return r;
}

TDMLabelRequest xDMAnniversaryLabels(qb::tables::DataSet& anniversaries, const QString& mark) {
    TDMLabelRequest r;
    r.SourceTable = &anniversaries;
    // The mark is in ZNDM99 here, while the other two registers filter on ZNM99.
    r.SourceFilter = QStringLiteral("ZNDM99 = ") + xQuoted(mark);
    r.MailFlagField = QStringLiteral("ZNDM39");
    r.PostNo1Field = QStringLiteral("ZNDM21");
    r.Address1Field = QStringLiteral("ZNDM22");
    r.Detail1Field = QStringLiteral("ZNDM23");
    r.PostNo2Field = QStringLiteral("ZNDM31");
    r.Address2Field = QStringLiteral("ZNDM32");
    r.Detail2Field = QStringLiteral("ZNDM33");
    r.CompanyField = QStringLiteral("ZNDM24");
    r.DeptField = QStringLiteral("ZNDM25");
    r.TitleField = QStringLiteral("ZNDM26");
    r.NameField = QStringLiteral("ZNMS06");
    r.NumberField = QStringLiteral("ZNMS00");
    return r;
}

TDMLabelRequest xDMCompanyLabels(qb::tables::DataSet& companies, const QString& mark) {
    TDMLabelRequest r;
    r.SourceTable = &companies;
    r.SourceFilter = QStringLiteral("ZNM99 = ") + xQuoted(mark);
    r.MailFlagField = QStringLiteral("ZNM39");
    r.PostNo1Field = QStringLiteral("ZNM21");
    r.Address1Field = QStringLiteral("ZNM22");
    r.Detail1Field = QStringLiteral("ZNM23");
    r.PostNo2Field = QStringLiteral("ZNM31");
    r.Address2Field = QStringLiteral("ZNM32");
    r.Detail2Field = QStringLiteral("ZNM33");
    // The company name heads the label; the addressee is the representative
    // or, with option 5, the contact with the contact's title.
    r.CompanyField = QStringLiteral("ZNM01");
    // NameField, DeptField and InfoField stay empty, so fieldNames returns twelve of the fifteen
    // names for a company.
    r.TitleField = QStringLiteral("ZNC19");
    r.NumberField = QStringLiteral("ZNM05");
    r.ChiefField = QStringLiteral("ZNC08");
    r.ContactField = QStringLiteral("ZNC18");
    return r;
}

namespace {
TDMLabelRunner& runner() {
    // Created empty at the first call, so a runner can be installed at any point of the program's
    // start.
    static TDMLabelRunner installed;
    return installed;
}
} // namespace

TDMLabelRunner setDMLabelRunner(TDMLabelRunner r) {
    // The old runner goes back to the caller, who can install it again later.
    return std::exchange(runner(), std::move(r));
}

bool xDMLabelPrint(const TDMLabelRequest& request) {
    if (!runner()) return false;
    // The runner returns nothing, so true means that it ran, not that labels were printed.
    runner()(request);
    return true;
}
