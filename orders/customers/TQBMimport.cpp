#include "orders/customers/TQBMimport.h"

#include "core/address/xModuleAddress.h"
#include "core/kit/TxGrid.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "orders/customers/GuestRecords.h"
#include "orders/customers/TFormQBGuestRep.h"
#include "orders/desk/OrderRecords.h"
#include "platform/seams/clock.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QScopeGuard>

using qb::orders::GuestRecords;
using qb::tables::DataSet;

namespace {

const QString kMimportNumber = QStringLiteral("QBM01");

// Cell n of a layout (n from 1) is the sheet's n-th column: entry n - 1 of
// what the import window hands over.
QString cell(const TFormExcel2DBF::Cells& cells, int n) {
    return cells[size_t(n - 1)];
}

// A postcode or telephone without a digit is no value (an export of an
// empty box holds only its separators).
QString valueOrEmpty(const QString& text) {
    for (QChar c : text)
        if (c.isDigit()) return text;
    return QString();
}

// Dates and telephones as the card's boxes store them, an empty one included,
// so that an export read back gives the records it was made from.
const QString kDateMask = QStringLiteral("9999.99.99");
const QString kPhoneMask = QStringLiteral("####-#########");
const QString kMobileMask = QStringLiteral("###-##########");

QString dateAsCard(const QString& cell, const QString& caption) {
    return qb::excel::MaskedValue(qb::excel::DateCell(cell, caption), kDateMask);
}

// The columns by the fields they are stored in, as the register's export
// names them (layout "2" has its own four).
const QHash<QString, QString>& captions(const QString& format) {
    static const QHash<QString, QString> full = [] {
        QHash<QString, QString> out;
        for (const auto& [field, caption] : TFormQBGuestRep::ExportColumns())
            out.insert(field, caption);
        return out;
    }();
    static const QHash<QString, QString> short_ = {{QStringLiteral("QBM03"), QStringLiteral("거래처명")},
                                                   {QStringLiteral("QBM22"), QStringLiteral("거래처주소")},
                                                   {QStringLiteral("QBM23"), QStringLiteral("거래처주소")},
                                                   {QStringLiteral("QBM24"), QStringLiteral("전화번호")},
                                                   {QStringLiteral("QBM25"), QStringLiteral("휴대폰")}};
    return format == QLatin1String("2") ? short_ : full;
}

// The two lines of an address as the sheet has them; a whole address in the
// first cell, too long for its line, is split as the card splits it.
std::pair<QString, QString> addressLines(const QString& first, const QString& second, int width) {
    if (!xTrim(second).isEmpty() || xLength(xTrim(first)) <= width) return {xTrim(first), xTrim(second)};
    return {xSplitAddress(xTrim(first), 1), xSplitAddress(xTrim(first), 2)};
}

} // namespace

TQBMimport::TQBMimport(DataSet& table, QString format, qb::kit::TxDBGrid* grid)
    : LogFile(defaultLogFile()), m_table(table), m_format(std::move(format)), m_grid(grid) {}

QString TQBMimport::defaultLogFile() {
    return qb::excel::ImportRun::defaultLogFile();
}

QString TQBMimport::title(const QString& format) {
    return format + QStringLiteral("번째") + QStringLiteral(" 엑셀포맷을 지원합니다.");
}

void TQBMimport::Run(QWidget* parent) {
    const int order = m_table.order();
    const QString query = m_table.query();
    // Numbers and telephones are looked up among all customers, not only
    // those a selection shows: a number outside it is in use too.
    m_table.setQuery(QString());
    m_table.setOrderTag(kMimportNumber);
    if (m_grid) m_grid->freeze();
    m_next = m_table.recCount();
    m_phoneOwners.reset();
    const auto restore = qScopeGuard([&] {
        if (!m_table.active()) return;
        m_table.setOrder(order);
        m_table.setQuery(query);
        if (m_table.eof()) m_table.goBottom();
        if (m_grid) m_grid->unfreeze();
    });

    TFormExcel2DBF import(parent);
    import.Title = title(m_format);
    import.Table = &m_table;
    import.LogFile = LogFile;
    if (m_format == QLatin1String("1"))
        import.OnImportRow = [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
            return ImportRow1(run, cells);
        };
    else if (m_format == QLatin1String("2"))
        import.OnImportRow = [this](qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
            return ImportRow2(run, cells);
        };
    import.exec();
}

bool TQBMimport::find(const QString& tag, const QString& key) {
    // Emptying the table ("init") opens it anew in its first order.
    if (m_table.tagName(m_table.order()).compare(tag, Qt::CaseInsensitive) != 0) m_table.setOrderTag(tag);
    return qb::orders::seekExact(m_table, tag, key);
}

qb::excel::RowOutcome TQBMimport::ImportRow1(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    using qb::excel::DateCell;
    run.setCaptions(captions(QStringLiteral("1")));
    if (xIsBlank(cell(cells, 1))) return run.blank();
    run.nameRow(xTrim(cell(cells, 1)) + QLatin1Char(' ') + xTrim(cell(cells, 3)));
    const QString number = GuestRecords::GuestNo(cell(cells, 1));
    const QString joined = dateAsCard(cells[1], run.caption(QStringLiteral("QBM02")));
    const QString lastTrade = dateAsCard(cells[4], run.caption(QStringLiteral("QBM05")));
    const qint64 sales = qb::excel::NumberCell(cells[12], run.caption(QStringLiteral("QBM41")));
    const qint64 count = qb::excel::NumberCell(cells[13], run.caption(QStringLiteral("QBM42")));
    const auto phoneAsCard = [&](int n, const QString& mask, const QString& field) {
        return qb::excel::MaskedPhone(run, qb::excel::PhoneCell(cells[size_t(n - 1)], run.caption(field)), mask, field);
    };
    const QString postcode = qb::excel::PostcodeCell(cells[6], run.caption(QStringLiteral("QBM21")));
    const QString phone = phoneAsCard(10, kPhoneMask, QStringLiteral("QBM24"));
    const QString mobile1 = phoneAsCard(11, kMobileMask, QStringLiteral("QBM25"));
    const QString mobile2 = phoneAsCard(12, kMobileMask, QStringLiteral("QBM26"));
    const auto lines = addressLines(cell(cells, 8), cell(cells, 9), m_table.fieldWidth(QStringLiteral("QBM22")));
    const QString& line1 = lines.first;
    const QString& line2 = lines.second;
    const qb::excel::RowKey key{
        kMimportNumber, 1, {{kMimportNumber, cell(cells, 1), true, true, ' ', QStringLiteral("고객번호")}}, true};
    return run.store(
        m_table, key,
        [&] {
            DataSet& d = m_table;
            d.setField(kMimportNumber, number);
            d.setField(QStringLiteral("QBM02"), joined);
            d.setField(QStringLiteral("QBM03"), xTrim(cell(cells, 3)));
            d.setField(QStringLiteral("QBM04"), xTrim(cell(cells, 4)));
            d.setField(QStringLiteral("QBM05"), lastTrade);
            d.setField(QStringLiteral("QBM06"),
                       GuestRecords::GuestNo(qb::excel::CodeCell(cells[5], d.fieldWidth(QStringLiteral("QBM06")),
                                                                 run.caption(QStringLiteral("QBM06")))));
            d.setField(QStringLiteral("QBM21"), valueOrEmpty(postcode));
            d.setField(QStringLiteral("QBM22"), line1);
            d.setField(QStringLiteral("QBM23"), line2);
            d.setField(QStringLiteral("QBM24"), phone);
            d.setField(QStringLiteral("QBM25"), mobile1);
            d.setField(QStringLiteral("QBM26"), mobile2);
            // An empty cell leaves the figure blank, as a new card leaves it.
            const auto figure = [&](const QString& field, int n, qint64 value) {
                if (xIsBlank(cell(cells, n)))
                    d.setField(field, QString());
                else
                    d.setInteger(field, value);
            };
            figure(QStringLiteral("QBM41"), 13, sales);
            figure(QStringLiteral("QBM42"), 14, count);
            d.setField(QStringLiteral("ZNM18"), xTrim(cell(cells, 15)));
            d.setField(QStringLiteral("ZNM80"), xTrim(cell(cells, 16)));
            d.setField(QStringLiteral("ZNM39"), xTrim(cell(cells, 17)));
            d.setField(QStringLiteral("ZNM49"), xTrim(cell(cells, 18)));
            // The search key from the telephones as the fields hold them.
            d.setField(QStringLiteral("ZNM55"),
                       GuestRecords::PhoneKey(xTrimRight(d.field(QStringLiteral("QBM24"))),
                                              xTrimRight(d.field(QStringLiteral("QBM25"))),
                                              xTrimRight(d.field(QStringLiteral("QBM26")))));
        },
        xTrim(cell(cells, 1)) + QStringLiteral(" ") + xTrim(cell(cells, 3)));
}

qb::excel::RowOutcome TQBMimport::ImportRow2(qb::excel::ImportRun& run, const TFormExcel2DBF::Cells& cells) {
    // Name, address, telephone, mobile: the columns as the setting names them.
    run.setCaptions(captions(QStringLiteral("2")));
    const QString name = xTrim(cell(cells, 1));
    if (name.isEmpty()) return run.blank();
    run.nameRow(name);
    const QString address = xTrim(cell(cells, 2));
    QString phone = xPhoneFormat(qb::excel::PhoneCell(cells[2], run.caption(QStringLiteral("QBM24"))));
    QString mobile = xPhoneFormat(qb::excel::PhoneCell(cells[3], run.caption(QStringLiteral("QBM25"))));
    // A mobile number in the telephone column goes where it belongs.
    if (phone.startsWith(QLatin1String("01")) && !mobile.startsWith(QLatin1String("01"))) std::swap(phone, mobile);
    phone = qb::excel::MaskedPhone(run, phone, kPhoneMask, QStringLiteral("QBM24"));
    mobile = qb::excel::MaskedPhone(run, mobile, kMobileMask, QStringLiteral("QBM25"));
    const QString line1 = xSplitAddress(address, 1), line2 = xSplitAddress(address, 2);

    // The sheet has no customer numbers: a row is the customer of the same
    // name and telephone, else of the same name and mobile, else, without
    // either, of the same name and address. Rows of one sheet with the same
    // key meet the stored customers of that key in turn (ImportRule.h).
    const qb::excel::KeyPart byName{
        QStringLiteral("QBM03"), name, false, false, ' ', run.caption(QStringLiteral("QBM03"))};
    const auto byNumber = [&](const QString& field, const QString& number) {
        return qb::excel::RowKey{field, 1, {{field, number, false, false, ' ', run.caption(field)}, byName}};
    };
    const bool hasPhone = !valueOrEmpty(phone).isEmpty(), hasMobile = !valueOrEmpty(mobile).isEmpty();
    const qb::excel::RowKey phoneKey = byNumber(QStringLiteral("QBM24"), phone);
    const qb::excel::RowKey key =
        hasPhone && (!hasMobile || !run.storedBefore(m_table, phoneKey).isEmpty()) ? phoneKey
        : hasMobile ? byNumber(QStringLiteral("QBM25"), mobile)
                    : qb::excel::RowKey{QStringLiteral("QBM03"),
                                        1,
                                        {byName,
                                         {QStringLiteral("QBM22"), line1, false, false, ' ',
                                          run.caption(QStringLiteral("QBM22"))},
                                         {QStringLiteral("QBM23"), line2, false, false, ' ',
                                          run.caption(QStringLiteral("QBM23"))}}};

    // A new customer's number goes on from the record count, past any number
    // in use; it is taken only when the row is added.
    qint64 next = m_next;
    QString number;
    do
        number = GuestRecords::GuestNo(QString::number(++next));
    while (find(kMimportNumber, number));
    const QString today = xDateStr(qb::Clock::today());
    const QString what = name + QStringLiteral(" ") + xTrim(hasPhone ? phone : hasMobile ? mobile : address);
    const qb::excel::RowOutcome outcome = run.store(
        m_table, key,
        [&] {
            DataSet& d = m_table;
            if (run.adding()) {
                d.setField(kMimportNumber, number);
                d.setField(QStringLiteral("QBM02"), today);
                d.setField(QStringLiteral("QBM05"), today);
                d.setField(QStringLiteral("QBM04"), QString());
                d.setField(QStringLiteral("QBM06"), QString());
                d.setField(QStringLiteral("ZNM80"), QStringLiteral("N"));
                d.setField(QStringLiteral("ZNM39"), QStringLiteral("2"));
                d.setField(QStringLiteral("ZNM49"), QStringLiteral("1"));
            }
            d.setField(QStringLiteral("QBM03"), name);
            d.setField(QStringLiteral("QBM22"), line1);
            d.setField(QStringLiteral("QBM23"), line2);
            d.setField(QStringLiteral("QBM24"), phone);
            d.setField(QStringLiteral("QBM25"), mobile);
            // The search key; a customer rewritten keeps his second mobile in it.
            QString numbers = phone + QLatin1Char(',') + mobile;
            if (const QString mobile2 = xTrim(d.field(QStringLiteral("QBM26")));
                !run.adding() && !valueOrEmpty(mobile2).isEmpty())
                numbers += QLatin1Char(',') + mobile2;
            d.setField(QStringLiteral("ZNM55"), xReplace(xReplace(numbers, QStringLiteral(" "), QString()),
                                                         QStringLiteral("-"), QString())
                                                    .toUpper());
        },
        what);
    if (outcome == qb::excel::RowOutcome::Added) {
        m_next = next;
        notePhoneOwners(run, what, number, name,
                        {{QStringLiteral("QBM24"), phone}, {QStringLiteral("QBM25"), mobile}});
    }
    return outcome;
}

void TQBMimport::notePhoneOwners(qb::excel::ImportRun& run, const QString& what, const QString& number,
                                 const QString& name, const QList<std::pair<QString, QString>>& phones) {
    // The digits of a number; a box holding an area code alone has none.
    const auto digits = [](const QString& phone) {
        const QString d = xDigits(phone);
        return d.size() >= 7 ? d : QString();
    };
    if (!m_phoneOwners) {
        // Read once, at the first customer added: the added one is no other.
        QHash<QString, PhoneOwner> owners;
        m_table.setOrder(0);
        for (m_table.goTop(); !m_table.eof(); m_table.skip(1)) {
            const QString holder = m_table.field(kMimportNumber);
            if (m_table.deleted() || holder == number) continue;
            for (const char* field : {"QBM24", "QBM25", "QBM26"})
                if (const QString d = digits(m_table.field(QLatin1String(field))); !d.isEmpty() && !owners.contains(d))
                    owners.insert(d, {xTrim(holder), xTrim(m_table.field(QStringLiteral("QBM03")))});
        }
        m_phoneOwners = std::move(owners);
    }
    for (const auto& [field, phone] : phones) {
        const QString d = digits(phone);
        if (d.isEmpty()) continue;
        const auto it = m_phoneOwners->constFind(d);
        if (it == m_phoneOwners->cend())
            m_phoneOwners->insert(d, {xTrim(number), name});
        else if (it->number != xTrim(number))
            run.noteDoubt(what, run.caption(field) + QStringLiteral(" \"") + xTrim(phone) +
                                    QStringLiteral("\" : 고객번호 %1 (%2)에게도 있는 번호입니다").arg(it->number, it->name));
    }
}
