// The addressee texts and the label prints.
#include "outreach/labels/DMLabelPrint.h"

#include "core/address/xModuleAddress.h"
#include "core/kit/xMessage.h"
#include "core/report/xPrtStat.h"
#include "core/report/xReportRun.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"

namespace qb::outreach {

namespace {

// A field's text as shown, trailing blanks dropped; an unset field reads empty.
QString textOf(const TDMLabelRequest& source, const QString& field) {
    return field.isEmpty() ? QString() : xTrimRight(source.SourceTable->shownField(field));
}

// For names and other parts that are joined into one line; the address lines and the postcode go
// through textOf and keep their leading blanks.
QString trimmedOf(const TDMLabelRequest& source, const QString& field) {
    return xTrim(textOf(source, field));
}

} // namespace

// Later steps overwrite or extend what earlier ones set, so their order matters. The name comes
// from the name field, then from the contact or the representative, then from the info text, and
// the number is added last. With INFOOK on, info "A", name "Kim" and number 12, INFOOK gives "A
// Kim" and SEQOK makes it "A Kim ( 12 ) ".
PostData BuildPostData(const TDMLabelRequest& source, const TPaperData& paper, const QString& mode) {
    const bool second = mode == QLatin1String("2");
    const bool contact = paper.on(DMKey::DAMDANGOK);
    const bool chief = !source.ChiefField.isEmpty();
    PostData d;
    d.Address1 = textOf(source, second ? source.Address2Field : source.Address1Field);
    d.Address2 = textOf(source, second ? source.Detail2Field : source.Detail1Field);
    d.PostNo = textOf(source, second ? source.PostNo2Field : source.PostNo1Field);
    if (!source.NameField.isEmpty()) d.Name = trimmedOf(source, source.NameField);
    if (!source.ContactField.isEmpty() && contact) d.Name = trimmedOf(source, source.ContactField);
    // A source with a representative uses that name unless the contact option is on; the title
    // below follows the same test, so name and title belong to the same person.
    if (chief && !contact) d.Name = trimmedOf(source, source.ChiefField);
    d.Company = trimmedOf(source, source.CompanyField);
    d.Dept = trimmedOf(source, source.DeptField);
    // The title belongs to the contact person, not to the representative.
    if (!(chief && !contact)) d.Title = trimmedOf(source, source.TitleField);
    if (!source.InfoField.isEmpty()) {
        const QString info = trimmedOf(source, source.InfoField);
        if (paper.on(DMKey::CHANINFOOK)) d.Name = info;
        if (paper.on(DMKey::INFOOK)) d.Name = info + QLatin1Char(' ') + d.Name;
    }
    if (paper.on(DMKey::SEQOK))
        d.Name += QStringLiteral(" ( ") + trimmedOf(source, source.NumberField) + QStringLiteral(" ) ");
    // A home address carries no workplace.
    if (second && !chief) d.Company = d.Dept = d.Title = QString();
    // Only the Korean layout spreads the postcode over boxes; the American one joins it to the
    // area line as it stands.
    if (paper[DMKey::AIROK] == QLatin1String("N")) d.PostNo = spacedPostNo(d.PostNo);
    return d;
}

QString spacedPostNo(const QString& postNo) {
    // The five digits in use since 2015 stand as they are; only the old six
    // go one to a box of the stock.
    const QString form = xPostCodeForm(postNo);
    if (form.size() == 5 && xIsPostCode(form)) return form;
    QStringList chars;
    // Past the end mid gives an empty text, so there are seven parts and six separators for a code
    // of any length: "123" becomes "1 2 3" and four blanks.
    for (int i = 0; i < 7; ++i)
        chars << form.mid(i, 1);
    return chars.join(QLatin1Char(' '));
}

LabelTexts labelTexts(const PostData& p, const TPaperData& paper) {
    const QString toIs = paper[DMKey::TOIS];
    const QString blank = QStringLiteral(" ");
    // The trim works on the outer ends only. Without a title, name "Kim" and TOIS " 귀하" give three
    // blanks between them with REVEOK on, and two with it off.
    const QString addressee = paper.on(DMKey::REVEOK) ? xTrim(p.Name + blank + p.Title + blank + toIs)
                                                      : xTrim(p.Title + blank + p.Name + blank + toIs);
    if (paper.on(DMKey::AIROK))
        return {addressee, p.Address2, p.Address1 + blank + p.PostNo, QString(), QString()};
    return {p.Address1, p.Address2, p.Company + blank + p.Dept, addressee, p.PostNo};
}

// ---------------------------------------------------------------- the prints

struct DMLabelPrint::Job {
    // A job exists only while a print is running; PrintRange reads an empty m_job as "no label
    // placed yet".
    std::unique_ptr<report::PrtCanvas> canvas;
    std::unique_ptr<report::StatusPass> status;
};

// Source and paper are held by reference and must outlive this object; page, device and sender are
// copies. The origins are worked out here once, so a margin changed in the paper afterwards would
// not move the labels.
DMLabelPrint::DMLabelPrint(const TDMLabelRequest& source, const TPaperData& paper, const DMPageMeasure& page,
                           const report::PrtDevice& device, const std::array<QString, 4>& sender)
    : m_source(source), m_paper(paper), m_measure(page), m_device(device), m_sender(sender),
      m_origins(sheetOrigins(paper, page)) {}

DMLabelPrint::~DMLabelPrint() = default;

bool DMLabelPrint::twoAddress() const {
    return !m_source.PostNo2Field.isEmpty();
}

// For flag "3" the caller passes the same `second` again, starting from false: the first call
// turns it true and gives "1", the next turns it false and gives "2". Flags "1" and "2" leave it
// alone.
QString DMLabelPrint::modeOf(const QString& f, bool& second) const {
    if (!twoAddress() || (f != QLatin1String("2") && f != QLatin1String("3"))) return QStringLiteral("1");
    if (f == QLatin1String("2")) return QStringLiteral("2");
    second = !second;
    return second ? QStringLiteral("1") : QStringLiteral("2");
}

QString DMLabelPrint::flag() const {
    return trimmedOf(m_source, m_source.MailFlagField);
}

bool DMLabelPrint::begin() {
    const QString title = QStringLiteral("DM");
    m_job = std::make_unique<Job>();
    m_job->status = std::make_unique<report::StatusPass>(m_status, title);
    m_job->canvas = report::makeCanvas(m_device);
    // Pages are counted per job, so PageCount tells about the latest one.
    m_page = 0;
    if (m_job->canvas->beginDoc(title)) return true;
    // The job and its status pass are gone before the message appears, and m_job is empty again
    // for the next print.
    m_job.reset();
    xMessage(QStringLiteral("프린터를 사용할 수 없습니다"));
    return false;
}

// Needs a job that begin has started; there is no test for an empty m_job here.
void DMLabelPrint::end() {
    m_job->canvas->endDoc();
    m_job.reset();
}

bool DMLabelPrint::cancelled() const {
    return m_status && m_status->Cancelled;
}

// Keeps labels of the sheet before from showing in positions that the next one does not fill. An
// empty position prints no addressee texts, but PrintSheet still draws the sender block there if
// the stock has one.
void DMLabelPrint::clearSheet() {
    for (auto& row : m_sheet)
        row.fill(LabelTexts{});
}

DMPrintOutcome DMLabelPrint::PrintCurrent() {
    // No row, or a row that wants no label: no print job, which would be a
    // blank sheet on some printers.
    if (m_source.SourceTable->eof()) return DMPrintOutcome::NoRow;
    const QString f = flag();
    if (f == QLatin1String("0")) return DMPrintOutcome::NoneWanted;
    if (!begin()) return DMPrintOutcome::Stopped;
    clearSheet();
    // With flag "3" the addresses alternate over the whole sheet, row by row: on three columns the
    // first row gets 1, 2, 1 and the second 2, 1, 2.
    bool second = false;
    for (int i = 0; i < m_paper.stock->rows; ++i)
        for (int j = 0; j < m_paper.stock->columns; ++j)
            m_sheet[size_t(i)][size_t(j)] =
                labelTexts(BuildPostData(m_source, m_paper, modeOf(f, second)), m_paper);
    PrintSheet(false);
    end();
    return DMPrintOutcome::Printed;
}

DMPrintOutcome DMLabelPrint::PrintRange() {
    tables::DataSet& t = *m_source.SourceTable;
    const kit::ControlsDisabled frozen(t);
    if (t.eof()) return DMPrintOutcome::NoRow;
    clearSheet();
    const int rows = m_paper.stock->rows;
    const int columns = m_paper.stock->columns;
    int row = 1, column = 0; // the position filled last
    bool second = false;
    while (!t.eof()) {
        const QString f = flag();
        // A text comparison: an empty flag sorts before "1" as "0" does, so both are passed over.
        if (f < QLatin1String("1")) {
            t.skip(1);
            continue;
        }
        // A cancel stops the filling, not the output: labels already placed on the held sheet are
        // still drawn below.
        if (cancelled()) break;
        // The job starts with its first label: rows that want none print no blank sheet.
        if (!m_job && !begin()) return DMPrintOutcome::Stopped;
        // A full sheet goes out only when another label needs room, so no empty page follows the
        // last one. On 2 x 5 stock the eleventh label moves column to 3 and back to 1, row to 6,
        // prints the sheet and starts again at row 1, column 1.
        if (++column > columns) {
            column = 1;
            if (++row > rows) {
                PrintSheet(true);
                clearSheet();
                row = 1;
            }
        }
        const QString mode = modeOf(f, second);
        m_sheet[size_t(row - 1)][size_t(column - 1)] =
            labelTexts(BuildPostData(m_source, m_paper, mode), m_paper);
        // A flag "3" stays on its row for the second address.
        if (!second) t.skip(1);
    }
    if (!m_job) return cancelled() ? DMPrintOutcome::Stopped : DMPrintOutcome::NoneWanted;
    PrintSheet(false);
    end();
    return DMPrintOutcome::Printed;
}

DMPrintOutcome DMLabelPrint::PrintSelected() {
    tables::DataSet& t = *m_source.SourceTable;
    // The register's grids neither follow the filter nor the print.
    const kit::ControlsDisabled frozen(t);
    const qint64 saved = t.recNo();
    const QString query = t.query();
    // The query goes back first, so the saved record is looked up under the query it was noted
    // with.
    const auto restore = [&] {
        t.setQuery(query);
        t.go(saved);
    };
    DMPrintOutcome outcome = DMPrintOutcome::NoRow;
    try {
        t.setQuery(m_source.SourceFilter);
        if (!t.eof()) outcome = PrintRange();
    } catch (...) {
        // An error in the print must not leave the register on the request's filter; it is passed
        // on once the old state is back.
        restore();
        throw;
    }
    restore();
    return outcome;
}

// The height is returned even when nothing is drawn, so an empty or left-out line still takes its
// room and the lines below keep their places.
int DMLabelPrint::line(DMLine font, int x, int y, const QString& text, const QRect& label) {
    report::PrtCanvas& c = *m_job->canvas;
    c.font = m_paper.font(font);
    const int height = m_measure.fontHeight(c.font.size);
    if (xTrim(text).isEmpty() || y < label.top() || y + height > label.bottom() + 1) return height;
    const double room = label.right() + 1 - x;
    QString fitted = xTrimRight(text);
    while (!fitted.isEmpty() && c.textWidth(fitted) > room)
        fitted.chop(fitted.size() >= 2 && fitted.back().isLowSurrogate() ? 2 : 1);
    if (!xTrim(fitted).isEmpty() && x >= label.left()) c.drawText(x, y, fitted);
    return height;
}

void DMLabelPrint::PrintSheet(bool newPage) {
    ++m_page;
    if (m_status) m_status->SetStat(report::printingPageText(m_page));
    const TPaperData& p = m_paper;
    const int ls = m_measure.dotsDown(p.number(DMKey::CROWMARGIN));
    const int rg = m_measure.dotsDown(p.number(DMKey::ROWMARGIN));
    const int bs = m_measure.dotsAcross(p.number(DMKey::COLMARGIN));
    const int ni = m_measure.dotsAcross(p.number(DMKey::NAMECOLMARGIN));
    const int pi = m_measure.dotsAcross(p.number(DMKey::POSTCOLMARGIN));
    const bool korean = !p.on(DMKey::AIROK);
    const bool sender = p.stock->senderOnLabel && p.on(DMKey::SENDOK);
    for (int i = 0; i < p.stock->rows; ++i)
        for (int j = 0; j < p.stock->columns; ++j) {
            const LabelTexts& l = m_sheet[size_t(i)][size_t(j)];
            const QRect label = m_origins.label(i, j);
            int x = m_origins.colX[j];
            int y = m_origins.rowY[i];
            int h = 0;
            if (sender) {
                // The sender block, and the addressee below and right of it.
                h = line(DMLine::F1, x, y, m_sender[0], label);
                y += h + ls;
                h = line(DMLine::F2, x, y, m_sender[1], label);
                y += h + ls;
                h = line(DMLine::F3, x, y, m_sender[2], label);
                if (korean) {
                    // The extra h leaves one empty line of the F3 height before the fourth sender
                    // line.
                    y += h + ls + h;
                    h = line(DMLine::F4, x, y, m_sender[3], label);
                }
                y += h + rg + ls;
                x += bs;
            }
            h = line(DMLine::T1, x, y, l[0], label);
            y += h + ls;
            h = line(DMLine::T2, x, y, l[1], label);
            y += h + ls;
            // The shifts add up: with NAMECOLMARGIN at 50 dots the company line starts 50 to the
            // right, the addressee 100, and the postcode at 100 plus POSTCOLMARGIN.
            x += ni;
            h = line(DMLine::T3, x, y, l[2], label);
            if (korean) {
                y += h + ls;
                x += ni;
                // The addressee shares T3 with the company line; T4 is the font of the postcode.
                h = line(DMLine::T3, x, y, l[3], label);
                y += h + ls + h;
                x += pi;
                line(DMLine::T4, x, y, l[4], label);
            }
        }
    if (newPage) m_job->canvas->newPage();
}

} // namespace qb::outreach
