// The four waybill layouts.
#include "courier/printing/WaybillPrints.h"

#include "core/kit/xMessage.h"
#include "courier/printing/LASER.h"

#include <QApplication>
#include <QCursor>
#include <QList>

#include <cmath>
#include <limits>

namespace qb::courier {
namespace {

using F = WaybillRecord::Field;

// Characters `first` to `last` (from 1); empty beyond the end.
QString chars(const QString& text, int first, int last) {
    // Both ends are inclusive, so 17 to 32 becomes mid(16, 16). A text that stops inside the range
    // gives what is left of it, which lets the layouts slice a short note without testing its
    // length.
    return text.mid(first - 1, last - first + 1);
}

// The part the failure messages share: codedMessage puts it before the key and code, while
// LabelTECSV4B and LabelTSC follow it with the bare description.
const QString kTrouble = QStringLiteral("송장발행 중 문제발생");

// "<number> 송장발행 중 문제발생(<key>) 오류 코드 : <n> 오류 내용 : <description>", on one line.
QString codedMessage(const QString& number, const QString& layoutKey, const PrintFailure& f) {
    // The description is put in last, so a percent sign with a digit inside it is not taken for a
    // place marker and replaced.
    return QStringLiteral("%1 %2(%3) 오류 코드 : %4 오류 내용 : %5")
        .arg(number, kTrouble, layoutKey)
        .arg(f.code)
        .arg(f.description);
}

// A label printer's name that no installed printer has.
QString noPrinterText(const QString& printName) {
    // Used by the check before a run and by the label layouts themselves, so a printer missing at
    // either point is reported in the same words.
    return QStringLiteral("설치된 프린터 중에 \"%1\"이(가) 없습니다").arg(printName.trimmed());
}

// The labels' barcode: the number between the printer fonts' "A" and "A".
QString labelBarcode(const WaybillRecord& r) {
    // The number goes in as stored, without the dashes of waybillNumberText. The A4 sheet builds
    // its own text with a small "a" at both ends, so the two are not interchangeable.
    return QStringLiteral("A") + r[F::WaybillNo] + QStringLiteral("A");
}

// Whole units as the label drivers take them: the nearest, halves to the even one.
double whole(double v) {
    // nearbyint follows the current rounding mode, which by default sends 30.5 to 30 and 31.5 to
    // 32.
    return std::nearbyint(v);
}

// ---- A4 --------------------------------------------------------------------

constexpr double kTwipsPerCm = 567;

// dx and dy are centimetres from the waybill's corner and are turned into twips when drawn;
// narrow, wide and height go to DrawBarcode unscaled.
struct LaserBar {
    double dx, dy, narrow, wide, height;
};
const LaserBar kLaserBars[] = {
    {13.5, 0.4, 15, 40, 700},
    {0.8, 5.4, 13, 30, 600},
    {4.7, 0.35, 13, 30, 350},
    {15.5, 8.05, 16, 45, 800},
};

// dx and dy are centimetres like those of LaserBar; size goes to PrintTextAt as it is.
struct LaserText {
    QString text;
    double dx, dy;
    int size;
};

// Items 1 to 61 of the sheet.
QList<LaserText> laserTexts(const WaybillRecord& r, const QString& number) {
    // The currency word is added here for the A4 sheet; the TEC labels print the label and the
    // amount without it.
    const QString surcharge =
        r[F::SurchargeLabel] + QLatin1Char(' ') + r[F::Surcharge] + QStringLiteral("원");
    // The slash stays even when one of the two numbers is empty.
    const QString receiverPhones = r[F::ReceiverPhone] + QStringLiteral(" / ") + r[F::ReceiverMobile];
    const QString sender =
        r[F::SenderName] + QLatin1Char(' ') + r[F::SenderPhone] + QStringLiteral(" / ") + r[F::SenderMobile];
    // The two lines of the sender's address on one line: a word space between
    // them, or the street number runs into the detail.
    const QString senderAddress = QStringList({r[F::SenderAddr1].trimmed(), r[F::SenderAddr2].trimmed()})
                                      .join(QLatin1Char(' '))
                                      .trimmed();
    // Eight slices cover 132 characters in two columns of four lines. The first line of each
    // column starts further right (8.8 against 8.4) and so takes 15 characters, the others 17.
    // Text after character 132 is not printed, nor is a note after character 45.
    const QString& goods = r[F::GoodsName];
    // LaserC draws these in list order and stops at the first that fails, so the items after it
    // are absent from the sheet. Values repeat because the stock has several parts that each show
    // them.
    return {
        {number, 14.0, 0, 12},
        {number, 1.7, 0.7, 11},
        {number, 1.7, 4.9, 11},
        {number, 5.2, 0, 9},
        {number, 15.9, 5.25, 9},
        {number, 15.9, 7.6, 13},
        {r[F::AcceptDate], 1.7, 0.1, 10},
        {r[F::AcceptDate], 1.7, 4.3, 10},
        {r[F::AcceptDate], 18.6, 0.3, 10},
        {r[F::ReceiverName], 1.7, 1.35, 9},
        {r[F::ReceiverName], 1.7, 6.75, 9},
        {r[F::FreightKind], 1.7, 2.05, 9},
        {r[F::FreightKind], 1.7, 7.5, 9},
        {r[F::FreightKind], 5.5, 6.35, 8},
        {r[F::FreightKind], 16.3, 4.1, 8},
        {r[F::AirFreightKind], 1.7, 2.4, 9},
        {r[F::AirFreightKind], 1.7, 7.85, 9},
        {r[F::AirFreightKind], 5.5, 6.65, 8},
        {r[F::AirFreightKind], 16.3, 4.4, 8},
        {r[F::Fare], 1.7, 2.75, 9},
        {r[F::Fare], 1.7, 8.2, 9},
        {r[F::Fare], 6.7, 6.35, 8},
        {r[F::Fare], 17.2, 4.1, 8},
        {surcharge, 1.7, 3.1, 9},
        {surcharge, 1.7, 8.55, 9},
        {surcharge, 5.5, 6.95, 8},
        {surcharge, 16.3, 4.7, 8},
        {r[F::SeaArea], 1.7, 3.45, 9},
        {r[F::SeaArea], 1.7, 8.9, 9},
        {r[F::SeaArea], 5.5, 7.25, 8},
        {r[F::SeaArea], 16.3, 5.0, 8},
        {r[F::BranchCode] + QLatin1Char(' ') + r[F::BranchName], 5.0, 1.1, 17},
        {r[F::BranchName], 8.3, 0.1, 17},
        {r[F::SortCode], 10.2, 0.1, 19},
        {r[F::SortCode], 4.9, 2.2, 40},
        {r[F::BoxLabel], 5.5, 4.7, 20},
        {r[F::OrderRef], 4.8, 6.0, 9},
        {r[F::ReceiverName], 10.0, 1.0, 9},
        {receiverPhones, 8.4, 1.3, 9},
        {r[F::ReceiverAddr1], 8.4, 1.6, 9},
        {r[F::ReceiverAddr2], 8.4, 1.9, 9},
        {r[F::ReceiverName] + QLatin1Char(' ') + receiverPhones, 6.0, 7.7, 9},
        {r[F::ReceiverAddr1], 5.0, 8.0, 9},
        {r[F::ReceiverAddr2], 5.0, 8.3, 9},
        {sender, 10.0, 2.3, 9},
        {r[F::SenderAddr1], 8.4, 2.6, 9},
        {r[F::SenderAddr2], 8.4, 2.9, 9},
        {sender, 6.0, 8.6, 9},
        {senderAddress, 5.0, 8.9, 9},
        {r[F::PickupName].left(6).trimmed(), 14.3, 5.6, 9},
        {r[F::PickupPhone], 14.3, 5.9, 9},
        {chars(goods, 1, 15), 8.8, 6.4, 9},
        {chars(goods, 16, 32), 8.4, 6.7, 9},
        {chars(goods, 33, 49), 8.4, 7.0, 9},
        {chars(goods, 50, 66), 8.4, 7.3, 9},
        {chars(goods, 67, 81), 15.1, 6.4, 9},
        {chars(goods, 82, 98), 14.6, 6.7, 9},
        {chars(goods, 99, 115), 14.6, 7.0, 9},
        {chars(goods, 116, 132), 14.6, 7.3, 9},
        {chars(r[F::Note], 1, 20), 9.0, 3.4, 9},
        {chars(r[F::Note], 21, 45), 8.4, 3.75, 9},
    };
}

// ---- TEC -------------------------------------------------------------------

const QString kTecFont = QStringLiteral("HY견고딕");

// runTec adds pLeft to a and pTop to b; first and second are handed to the driver unchanged.
struct TecBar {
    int a, b, first, second;
};
// a and b are moved as in TecBar. The font is kTecFont unless an item names another, as the sort
// code of LabelTECB does.
struct TecText {
    QString text;
    int a, b, size;
    QString font = kTecFont;
};

// A coordinate as the TEC driver takes it: the offset added, rounded, within 16 bits.
PrintFailure tecCoordinate(double offset, int value, qint16& out) {
    // Rounding comes before the range test, so 32767.4 becomes 32767 and is accepted. An offset of
    // 1.5 on the value 250 gives 251.5 and then 252.
    const double v = whole(offset + value);
    // Written as "not inside the range" so that a NaN offset is refused too: comparisons with NaN
    // are false, and a test for "outside" would let it through to the conversion.
    if (!(v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()))
        return printFailure(
            PrintError::CoordinateRange,
            QStringLiteral("좌표 %1이(가) 16비트 범위(-32768 ~ 32767)를 벗어났습니다").arg(v));
    // The conversion to 16 bits comes after the test, and on failure the caller's variable keeps
    // its old value.
    out = qint16(v);
    return {};
}

// One TEC label: the set-up, the bars, the texts, then the label printed.
PrintFailure runTec(TbsDriver& driver, const QString& printName, float pTop, float pLeft,
                    const QString& barcode, const QList<TecBar>& bars, const QList<TecText>& texts) {
    // The symbols are built just to test the text, as the driver gets the plain barcode. Testing
    // first means a number that cannot be coded fails before the driver is touched.
    const BarcodeSymbols symbols = barcodeSymbols(BarcodeKind::Codabar, barcode, BarcodeEnds::LabelFonts);
    if (!symbols.ok()) return printFailure(PrintError::BarcodeText, symbols.failure);
    driver.SetPrinterPaper(printName, 1100, 2110);
    driver.SetPaperOffset(30, 10);
    driver.SetPrinterCopies(printName.trimmed(), 1);
    const int handle = driver.PrinterOpen(printName.trimmed(), QStringLiteral("tec"), barcode);
    // A handle of zero or less is reported as a missing printer. Nothing has been opened then, so
    // there is nothing to close.
    if (handle <= 0) return printFailure(PrintError::NoSuchPrinter, noPrinterText(printName));
    qint16 x = 0, y = 0;
    for (const TecBar& b : bars) {
        // A position out of range returns before PrinterClose, so the label is given up unprinted
        // rather than printed with an item missing.
        if (PrintFailure f = tecCoordinate(pLeft, b.a, x); f.failed()) return f;
        if (PrintFailure f = tecCoordinate(pTop, b.b, y); f.failed()) return f;
        driver.WriteToPrinterExt(handle, x, y, QStringLiteral("TEC-codabar"), b.first, b.second, 0, 90,
                                 barcode);
    }
    // The texts follow the bars and use the same offsets, so changing pLeft or pTop moves the
    // whole label together.
    for (const TecText& t : texts) {
        if (PrintFailure f = tecCoordinate(pLeft, t.a, x); f.failed()) return f;
        if (PrintFailure f = tecCoordinate(pTop, t.b, y); f.failed()) return f;
        driver.WriteToPrinter(handle, x, y, t.font, t.size, -1, 90, t.text);
    }
    // The result of closing is the last chance to learn that the label failed; the results of the
    // single write calls are not looked at.
    if (driver.PrinterClose(handle) <= 0)
        return printFailure(PrintError::PrinterUnusable, QStringLiteral("프린터를 사용할 수 없습니다"));
    return {};
}

// ---- TSC -------------------------------------------------------------------

struct TscText {
    // LabelTSC adds pTop to x and pLeft to y, the opposite pairing to the TEC labels. Style stays
    // 0 except where an item sets it.
    QString text;
    int x, y, height;
    int style = 0;
};

} // namespace

// The answer is a reason not to print, so nothing means go ahead. The key is checked before the
// printer, so an unknown layout is reported even when the printer name is wrong as well.
std::optional<QString> waybillPrinterMissing(const QString& printType, const QString& printName) {
    // The A4 sheet goes to the default printer, or to a PDF file without one.
    if (printType == QLatin1String("LaserC")) return std::nullopt;
    // The key is compared exactly, case and blanks included; just the quoted text in the message
    // is trimmed. A new layout has to be added here as well as in printLayout, or runs with it are
    // refused.
    if (printType != QLatin1String("LabelTSC") && printType != QLatin1String("LabelTECB") &&
        printType != QLatin1String("LabelTECSV4B"))
        return QStringLiteral("프린트 타입 \"%1\"은(는) 없는 송장 양식입니다 "
                              "(LaserC, LabelTSC, LabelTECB, LabelTECSV4B 중 하나)")
            .arg(printType.trimmed());
    if (labelPrinterName(printName)) return std::nullopt;
    // A blank name gets its own message, because noPrinterText would show a pair of quotes with
    // nothing between them.
    if (printName.trimmed().isEmpty()) return QStringLiteral("송장을 인쇄할 프린터가 정해져 있지 않습니다");
    return noPrinterText(printName);
}

QString waybillNumberText(const QString& waybillNo) {
    // Meant for eleven digits: 12345678901 gives 123-4567-8901. The last group is counted from the
    // end, so a shorter number repeats digits: 12345678 gives 123-4567-5678.
    return waybillNo.left(3) + QLatin1Char('-') + waybillNo.mid(3, 4) + QLatin1Char('-') + waybillNo.right(4);
}

QString waybillGroupCaption(const QString& strPrtGb) {
    // The match is exact. An empty caption is still passed on as a text item by the layouts that
    // use it.
    return strPrtGb == QLatin1String("NH") ? QStringLiteral("농협(일반)") : QString();
}

// Draws in a fixed order: barcodes, the text list, the tick, the last two texts, then the page
// break. The first failure ends the work with a coded message, and what was already drawn stays on
// the sheet.
QString LaserC(WaybillPrinter& printer, const QString& strPrtGb, qint16 iCnt, float pTop,
               const WaybillRecord& record) {
    const WaybillRecord& r = record;
    const QString number = waybillNumberText(r[F::WaybillNo]);
    auto fail = [&](const PrintFailure& f) { return codedMessage(number, QStringLiteral("LaserC"), f); };

    // PrintTextAt is given a size but no typeface or weight, so both are set on the printer before
    // the first text.
    printer.font.bold = true;
    printer.font.name = QStringLiteral("Arial");
    const QString caption = waybillGroupCaption(strPrtGb);
    double slot = 0;
    // Counts 1, 2 and 3 give 0, 9.85 and 19.5 cm, and 4 gives 0 again. A count of 0 has remainder
    // 0 and lands in the third slot; a negative one takes the top.
    if (iCnt >= 0) slot = iCnt % 3 == 1 ? 0 : iCnt % 3 == 2 ? 9.85 : 19.5;
    const double top = double(pTop) + slot;
    // Moves bars and texts alike 0.4 cm to the left, so the positions in the tables are not the
    // final ones.
    const double left = -0.4;
    const QString barcode = QStringLiteral("a") + r[F::WaybillNo] + QStringLiteral("a");

    // The positions go to DrawBarcode as fractions of a twip; the texts below are rounded to whole
    // twips.
    for (const LaserBar& b : kLaserBars)
        if (PrintFailure f = DrawBarcode(printer, (left + b.dx) * kTwipsPerCm, (top + b.dy) * kTwipsPerCm,
                                         b.narrow, b.wide, b.height, barcode, QStringLiteral("1"));
            f.failed())
            return fail(f);

    // In the second slot with pTop 0, an item at 1.7 and 0.1 comes to (1.7 - 0.4) * 567 = 737.1,
    // printed at 737, and (9.85 + 0.1) * 567 = 5641.65, printed at 5642.
    auto text = [&](const QString& t, double dx, double dy, int size) {
        return PrintTextAt(printer, int(std::nearbyint((left + dx) * kTwipsPerCm)),
                           int(std::nearbyint((top + dy) * kTwipsPerCm)), size, t);
    };
    for (const LaserText& t : laserTexts(r, number))
        if (PrintFailure f = text(t.text, t.dx, t.dy, t.size); f.failed()) return fail(f);
    // An empty mark means no tick and is no error. A mark of blanks is not empty, so it reaches
    // the conversion and fails there.
    if (const QString mark = r[F::MarkNo]; !mark.isEmpty()) {
        // This flag hides the function whole() inside the block, which is why the rounding above
        // calls std::nearbyint by name.
        bool whole = false;
        const int box = mark.trimmed().toInt(&whole);
        if (!whole)
            return fail(printFailure(PrintError::MarkNotNumber,
                                     QStringLiteral("표시할 칸 번호가 정수가 아닙니다: \"%1\"").arg(mark)));
        // Boxes lie 1 cm apart: box 3 gives 10.8, or 10.4 cm after the left shift. The number is
        // not limited to a range.
        if (PrintFailure f = text(QStringLiteral("√"), 7.8 + box, 5.6, 9); f.failed()) return fail(f);
    }
    if (PrintFailure f = text(r[F::DeliveryDate], 16.0, 3.7, 9); f.failed()) return fail(f);
    if (PrintFailure f = text(caption, 16.7, 5.6, 10); f.failed()) return fail(f);
    // The third slot ends the page so the next waybill starts at the top. A failure above returns
    // first, so no page break follows it.
    if (iCnt % 3 == 0) printer.NewPage();
    return {};
}

// Gathers all items first and leaves the driver to runTec, so this function decides just what
// stands where. Each text is given as value, position across, position along and size.
QString LabelTECB(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                  float pLeft, const WaybillRecord& record) {
    const WaybillRecord& r = record;
    const QString number = waybillNumberText(r[F::WaybillNo]);
    const QString surcharge = r[F::SurchargeLabel] + QLatin1Char(' ') + r[F::Surcharge];
    const QString sender = r[F::SenderName] + QLatin1Char(' ') + r[F::SenderPhone];
    // The note is cut into four lines of 16 characters, so what follows character 64 is left out.
    QList<TecText> texts = {
        {r[F::AcceptDate], 25, 2300, 40},
        {r[F::DeliveryDate], 25, 1740, 40},
        {r[F::ReceiverName] + QLatin1Char(' ') + r[F::ReceiverPhone] + QLatin1Char(' ') +
             r[F::ReceiverMobile],
         90, 2220, 35},
        {r[F::ReceiverAddr1], 125, 2400, 35},
        {r[F::ReceiverAddr2], 160, 2400, 35},
        {sender, 210, 2220, 35},
        {r[F::SenderAddr1], 250, 2400, 35},
        {r[F::SenderAddr2], 290, 2400, 35},
        {r[F::BoxLabel], 120, 1540, 60},
        {r[F::AirFreightKind], 200, 1520, 30},
        {r[F::Fare], 230, 1520, 40},
        {r[F::FreightKind], 270, 1520, 35},
        {r[F::SeaArea], 310, 1520, 35},
        {surcharge, 350, 1520, 35},
        {number, 350, 2150, 60},
        {r[F::BranchCode], 580, 2280, 45},
        {r[F::BranchName], 620, 2400, 70},
        {r[F::MarkNo], 710, 2400, 35},
        {waybillGroupCaption(strPrtGb), 530, 2100, 40},
        {r[F::SortCode], 580, 2170, 160, QStringLiteral("arial black")},
        {number, 570, 1930, 45},
        {chars(r[F::Note], 1, 16), 620, 1930, 35},
        {chars(r[F::Note], 17, 32), 655, 1930, 35},
        {chars(r[F::Note], 33, 48), 690, 1930, 35},
        {chars(r[F::Note], 49, 64), 725, 1930, 35},
        {r[F::ReceiverName], 770, 2220, 35},
        {r[F::ReceiverPhone], 760, 1930, 35},
        {r[F::ReceiverMobile], 790, 1930, 35},
        {r[F::ReceiverAddr1], 810, 2400, 35},
        {r[F::ReceiverAddr2], 850, 2400, 35},
        {r[F::AirFreightKind], 760, 1520, 30},
        {r[F::Fare], 790, 1520, 40},
        {r[F::FreightKind], 830, 1520, 35},
        {r[F::SeaArea], 870, 1520, 35},
        {surcharge, 870, 1740, 35},
        {sender, 910, 2220, 35},
        {r[F::PickupName] + QLatin1Char(' ') + r[F::PickupPhone], 950, 2220, 35},
        {r[F::LabelNote], 905, 1540, 35},
        {r[F::AcceptDate], 955, 1540, 35},
        {r[F::OrderRef], 1005, 1540, 35},
        {r[F::BoxLabel], 1110, 1500, 60},
        {QStringLiteral("주문번호: ") + r[F::OrderRef], 20, 1200, 40},
    };
    // Nineteen lines of 25 characters, 50 units apart: k = 0 prints characters 1 to 25 at 75, k =
    // 18 prints 451 to 475 at 975. A longer name is cut there; for a shorter one the remaining
    // lines are empty texts.
    for (int k = 0; k <= 18; ++k)
        texts.append({chars(r[F::GoodsName], 25 * k + 1, 25 * k + 25), 75 + 50 * k, 1200, 40});
    texts += QList<TecText>{
        {number, 930, 900, 60},
        {r[F::AirFreightKind], 940, 1220, 35},
        {r[F::FreightKind], 980, 1220, 35},
        {r[F::Fare], 1020, 1220, 45},
        {r[F::SeaArea], 1070, 1220, 35},
        {surcharge, 1120, 1220, 35},
    };
    const QList<TecBar> bars = {{400, 2200, 96, 150}, {985, 950, 96, 200}};
    const PrintFailure f = runTec(driver, printName, pTop, pLeft, labelBarcode(r), bars, texts);
    // An empty string tells the caller that the label was printed; a failure keeps the number, the
    // layout key and the code.
    return f.failed() ? codedMessage(number, QStringLiteral("LabelTECB"), f) : QString();
}

// Runs the same way as LabelTECB but with its own smaller coordinates. The receiver's name and two
// telephones are separate items here, so they can be moved independently.
QString LabelTECSV4B(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                     float pLeft, const WaybillRecord& record) {
    const WaybillRecord& r = record;
    const QString number = waybillNumberText(r[F::WaybillNo]);
    const QString surcharge = r[F::SurchargeLabel] + QLatin1Char(' ') + r[F::Surcharge];
    const QString sender = r[F::SenderName] + QLatin1Char(' ') + r[F::SenderPhone];
    QList<TecText> texts = {
        {r[F::AcceptDate], 0, 1560, 28},
        {r[F::DeliveryDate], 0, 1150, 28},
        {r[F::ReceiverName], 35, 1505, 25},
        {r[F::ReceiverPhone], 35, 1300, 24},
        {r[F::ReceiverMobile], 55, 1300, 24},
        {r[F::ReceiverAddr1], 70, 1625, 25},
        {r[F::ReceiverAddr2], 95, 1625, 25},
        {sender, 127, 1505, 24},
        {r[F::SenderAddr1], 152, 1625, 24},
        {r[F::SenderAddr2], 177, 1625, 24},
        {r[F::BoxLabel], 48, 1040, 50},
        {r[F::AirFreightKind], 110, 1030, 24},
        {r[F::Fare], 138, 1030, 30},
        {r[F::FreightKind], 170, 1030, 24},
        {r[F::SeaArea], 200, 1030, 24},
        {surcharge, 230, 1030, 24},
        {number, 215, 1480, 32},
        {r[F::BranchCode], 360, 1555, 30},
        {r[F::BranchName], 385, 1625, 45},
        {r[F::MarkNo], 450, 1625, 25},
        {waybillGroupCaption(strPrtGb), 380, 1480, 25},
        {r[F::SortCode], 400, 1480, 60},
        {number, 355, 1300, 35},
        {chars(r[F::Note], 1, 16), 390, 1300, 23},
        {chars(r[F::Note], 17, 32), 413, 1300, 24},
        {chars(r[F::Note], 33, 48), 436, 1300, 23},
        {chars(r[F::Note], 49, 64), 459, 1300, 23},
        {r[F::ReceiverName], 495, 1505, 25},
        {r[F::ReceiverPhone], 485, 1300, 25},
        {r[F::ReceiverMobile], 505, 1300, 25},
        {r[F::ReceiverAddr1], 530, 1625, 25},
        {r[F::ReceiverAddr2], 555, 1625, 25},
        {r[F::AirFreightKind], 487, 1020, 24},
        {r[F::Fare], 510, 1020, 32},
        {r[F::FreightKind], 539, 1020, 24},
        {r[F::SeaArea], 564, 1020, 24},
        {surcharge, 564, 1180, 24},
        {sender, 590, 1503, 24},
        {r[F::PickupName] + QLatin1Char(' ') + r[F::PickupPhone], 620, 1500, 24},
        {r[F::LabelNote], 590, 1045, 24},
        {r[F::AcceptDate], 617, 1045, 24},
        {r[F::OrderRef], 652, 1045, 24},
        {r[F::BoxLabel], 720, 1025, 50},
        {QStringLiteral("주문번호: ") + r[F::OrderRef], 0, 840, 25},
    };
    for (int i = 1; i <= 21; ++i)
        texts.append({chars(r[F::GoodsName], 27 * (i - 1) + 1, 27 * i), 27 * i, 840, 25});
    texts += QList<TecText>{
        {number, 595, 650, 40},     {r[F::AirFreightKind], 600, 850, 25}, {r[F::FreightKind], 630, 850, 25},
        {r[F::Fare], 655, 850, 35}, {r[F::SeaArea], 690, 850, 25},        {surcharge, 720, 850, 25},
    };
    const QList<TecBar> bars = {{255, 1535, 100, 90}, {630, 680, 1, 150}};
    const PrintFailure f = runTec(driver, printName, pTop, pLeft, labelBarcode(r), bars, texts);
    // Unlike LabelTECB, this message gives neither the layout key nor the error code, just the
    // number and the description.
    return f.failed() ? number + QLatin1Char(' ') + kTrouble + QStringLiteral(" : ") + f.description
                      : QString();
}

// Checks the barcode text and the printer before using the library, then draws into its buffer in
// three steps and prints once. Drawing calls are not checked one by one; the result of printlabel
// decides.
QString LabelTSC(TscLib& lib, const QString& printName, float pTop, float pLeft,
                 const WaybillRecord& record) {
    const WaybillRecord& r = record;
    const QString number = waybillNumberText(r[F::WaybillNo]);
    const QString barcode = labelBarcode(r);
    // The waybill number is not part of this layout's messages.
    auto fail = [&](const QString& description) { return kTrouble + QStringLiteral(" : ") + description; };
    const BarcodeSymbols symbols = barcodeSymbols(BarcodeKind::Codabar, barcode, BarcodeEnds::LabelFonts);
    if (!symbols.ok()) return fail(symbols.failure);
    // The name found by the lookup, not the caller's text, is what openport receives below.
    const std::optional<QString> printer = labelPrinterName(printName);
    if (!printer) return fail(noPrinterText(printName));

    lib.setup(QStringLiteral("108"), QStringLiteral("197"), QStringLiteral("4"), QStringLiteral("5"),
              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    lib.formfeed();
    if (lib.openport(*printer) <= 0)
        return fail(QStringLiteral("프린터를 열 수 없습니다: \"%1\"").arg(*printer));
    // Starts from an empty buffer, so nothing left from an earlier label is printed with this one.
    lib.clearbuffer();

    // pTop moves x and pLeft moves y. With pTop 2.5 an item at 827 comes to 829.5 and is drawn at
    // 830.
    auto draw = [&](const QList<TscText>& texts) {
        for (const TscText& t : texts)
            lib.windowsfont(int(whole(double(pTop) + t.x)), int(whole(double(pLeft) + t.y)), t.height, 270,
                            t.style, 0, kTecFont, t.text);
    };
    QList<TscText> head = {
        {QStringLiteral("주문번호:") + r[F::OrderRef], 827, 850, 35},
        {QStringLiteral("- 상품명 - "), 780, 850, 30},
    };
    const QString& goods = r[F::GoodsName];
    // A longer name is split into lines of 30, each 33 lower in x: 61 characters give three lines
    // at 740, 707 and 674, and 60 give two. There is no limit on the lines, unlike the TEC labels.
    // An empty name still adds one empty item.
    if (goods.size() <= 30)
        head.append({goods, 740, 850, 24});
    else
        for (int i = 1; 30 * (i - 1) < goods.size(); ++i)
            head.append({chars(goods, 30 * (i - 1) + 1, 30 * i), 740 - 33 * (i - 1), 850, 24});
    const QString& note = r[F::Note];
    // The caption is put before a note that fits one line, and its own letters are not counted in
    // the 15. A longer note is split without it: 16 characters give 15 at x 420 and one at 390.
    if (note.size() <= 15)
        head.append({QStringLiteral("비고:") + note, 420, 420, 24});
    else
        for (int i = 1; 15 * (i - 1) < note.size(); ++i)
            head.append({chars(note, 15 * (i - 1) + 1, 15 * i), 420 - 30 * (i - 1), 420, 24});
    head += QList<TscText>{
        {r[F::AcceptDate], 815, 120, 25},
        {r[F::DeliveryDate], 815, 520, 25},
        {r[F::ReceiverName], 780, 175, 25},
        {r[F::ReceiverPhone], 780, 400, 25},
        {r[F::ReceiverMobile], 760, 400, 25},
        {r[F::ReceiverAddr1], 745, 60, 24},
        {r[F::ReceiverAddr2], 720, 60, 24},
        {r[F::SenderName] + QLatin1Char(' ') + r[F::SenderPhone], 695, 182, 24},
        {r[F::SenderAddr1], 670, 60, 24},
        {r[F::SenderAddr2], 645, 60, 24},
        {r[F::BranchName], 420, 60, 50, 2},
        {r[F::BranchCode], 450, 120, 30, 2},
        {r[F::SortCode], 430, 200, 80},
        {QStringLiteral("집하자 ") + r[F::PickupName], 360, 60, 23},
    };
    draw(head);
    // The heights are text because the library's barcode call takes its arguments as strings.
    const struct {
        int x, y;
        const char* height;
    } bars[] = {{555, 170, "90"}, {220, 1000, "170"}};
    // The coordinates get the same offsets and rounding as the texts, so bars and texts stay in
    // register: with pTop 1.5, 555 becomes 556.5 and is sent as "556".
    for (const auto& b : bars)
        lib.barcode(QString::number(whole(double(pTop) + b.x)), QString::number(whole(double(pLeft) + b.y)),
                    QStringLiteral("CODA"), QString::fromLatin1(b.height), QStringLiteral("0"),
                    QStringLiteral("90"), QStringLiteral("3"), QStringLiteral("6"), barcode);
    draw({
        {number, 600, 220, 38},
        {number, 455, 420, 35},
        {number, 260, 1030, 38},
        {r[F::BoxLabel], 760, 650, 50},
        {r[F::BoxLabel], 90, 670, 50},
        {r[F::FreightKind], 696, 700, 24},
        {r[F::FreightKind], 320, 700, 24},
        {r[F::FreightKind], 180, 860, 24},
        {r[F::Fare], 670, 660, 30},
        {r[F::Fare], 295, 660, 30},
        {r[F::Fare], 220, 860, 30},
        {r[F::AirFreightKind], 635, 660, 23},
        {r[F::AirFreightKind], 260, 660, 23},
        {r[F::AirFreightKind], 150, 860, 23},
        {r[F::ReceiverName], 320, 182, 25},
        {r[F::ReceiverPhone], 330, 400, 24},
        {r[F::ReceiverMobile], 305, 400, 24},
        {r[F::ReceiverAddr1], 290, 60, 24},
        {r[F::ReceiverAddr2], 265, 60, 24},
        {r[F::SenderName] + QLatin1Char(' ') + r[F::SenderPhone], 220, 175, 23},
        {r[F::PickupName] + QLatin1Char(' ') + r[F::PickupPhone], 190, 155, 23},
        {r[F::LabelNote], 220, 632, 23},
        {r[F::AcceptDate], 190, 632, 23},
        {r[F::OrderRef], 160, 632, 26},
    });
    // The port is open by now, so this failure has to close it before returning; the earlier ones
    // return before it was opened.
    if (lib.printlabel(QStringLiteral("1"), QStringLiteral("1")) <= 0) {
        lib.closeport();
        return fail(QStringLiteral("프린터를 사용할 수 없습니다"));
    }
    lib.clearbuffer();
    lib.closeport();
    return {};
}

// The destructor just releases the sheet. The call that ends its document in this class is
// endDocument, so the owner makes it before letting the object go.
PrintedLayouts::PrintedLayouts() = default;
PrintedLayouts::~PrintedLayouts() = default;

// The document takes its name from the waybill number and the key. Each key's own needs are met
// here: the sheet is kept in m_sheet, while a label gets a driver made for this one call.
std::optional<QString> PrintedLayouts::printLayout(const QString& printType, const WaybillPrint& w) {
    const QString doc = waybillDocName(w.record[F::WaybillNo], printType);
    if (printType == QLatin1String("LaserC")) {
        // Ends a sheet that is still open before a new printer is made; the assignment alone would
        // build the new one while the old document was unfinished.
        endDocument();
        m_sheet = std::make_unique<WaybillPrinter>(waybillDevice(defaultWaybillPrinterName()), doc);
        return LaserC(*m_sheet, w.strPrtGb, w.iCnt, w.pTop, w.record);
    }
    if (printType == QLatin1String("LabelTSC"))
        return LabelTSC(*makeTscLib(doc), w.printName, w.pTop, w.pLeft, w.record);
    if (printType == QLatin1String("LabelTECB"))
        return LabelTECB(*makeTbsDriver(doc), w.strPrtGb, w.printName, w.pTop, w.pLeft, w.record);
    // This layout passes its own resolution to the driver. Its coordinates are smaller than
    // LabelTECB's (addresses at 1625 instead of 2400), so the layout and this argument belong
    // together.
    if (printType == QLatin1String("LabelTECSV4B"))
        return LabelTECSV4B(*makeTbsDriver(doc, TecSmallDotsPerInch), w.strPrtGb, w.printName, w.pTop,
                            w.pLeft, w.record);
    // Not the same as an empty string, which means printed; print() tells the two apart.
    return std::nullopt;
}

// True means that the key named a layout, even if printing failed, since the user has then been
// told. False is left for an unknown key, which shows no message.
bool PrintedLayouts::print(const QString& printType, const WaybillPrint& waybill) {
    // Override cursors belong to a QApplication, so a program running without one skips them and
    // still prints.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const std::optional<QString> failure = printLayout(printType, waybill);
    // Qt keeps override cursors on a stack, so the one pushed above is popped exactly once, and
    // before the message box, which would otherwise show the wait cursor.
    if (cursor) QApplication::restoreOverrideCursor();
    if (failure && !failure->isEmpty()) xSystemMessage(*failure, QStringLiteral("타르보택배 운송장"));
    return failure.has_value();
}

void PrintedLayouts::endDocument() {
    // May be called with no sheet open, or twice: after the reset the pointer is empty and nothing
    // happens.
    if (m_sheet) m_sheet->EndDoc();
    m_sheet.reset();
}

void installWaybillPrinting() {
    // The maker builds a new object at each call, so two controls do not share an open sheet.
    setWaybillLayoutsMaker([] { return std::make_unique<PrintedLayouts>(); });
}

} // namespace qb::courier
