// The four waybill layouts.
#include "courier/WaybillPrints.h"

#include "courier/LASER.h"

#include <QList>

#include <cmath>
#include <limits>

namespace qb::courier {
namespace {

// The record's fields by their numbers.
enum Field {
    // Each name is an index into WaybillRecord::fields, counted from 0: WaybillNo is 1, SortCode
    // is 30. The order is therefore part of the record's format, and an entry put in the middle
    // would shift all the fields after it.
    AcceptDate,
    WaybillNo,
    LabelNote,
    FreightKind,
    Fare,
    AirFreightKind,
    SeaArea,
    SurchargeLabel,
    Surcharge,
    GoodsCategory,
    ReceiverName,
    ReceiverPhone,
    ReceiverMobile,
    ReceiverAddr1,
    ReceiverAddr2,
    SenderName,
    SenderPhone,
    SenderMobile,
    SenderAddr1,
    SenderAddr2,
    MarkNo,
    BoxLabel,
    OrderRef,
    PickupName,
    PickupPhone,
    GoodsName,
    Note,
    DeliveryDate,
    BranchCode,
    BranchName,
    SortCode
};

// Holds only a reference, so the record must outlive it. The layouts build one on the stack from
// their caller's record.
struct Fields {
    const WaybillRecord& record;
    const QString& operator[](Field f) const { return record.fields[size_t(f)]; }
};

// Characters `first` to `last` (from 1); empty beyond the end.
QString chars(const QString& text, int first, int last) {
    // Both ends are included: 16 to 32 becomes mid(15, 17), which is 17 characters.
    return text.mid(first - 1, last - first + 1);
}

const QString kTrouble = QStringLiteral("송장발행 중 문제발생");

// "<number>송장발행 중 문제발생(<key>) 오류 코드 : <n>오류 내용 : <description>", on one line.
QString codedMessage(const QString& number, const QString& layoutKey, const PrintFailure& f) {
    // The description is filled in last, so a percent sign followed by a digit inside it is not
    // taken for a placeholder.
    return QStringLiteral("%1%2(%3) 오류 코드 : %4오류 내용 : %5")
        .arg(number, kTrouble, layoutKey)
        .arg(f.code)
        .arg(f.description);
}

// Whole units as the label drivers take them: the nearest, halves to the even one.
double whole(double v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// ---- A4 --------------------------------------------------------------------

constexpr double kTwipsPerCm = 567;

// dx and dy are centimetres from the corner of the waybill's slot on the sheet; narrow, wide and
// height go to DrawBarcode unchanged.
struct LaserBar {
    double dx, dy, narrow, wide, height;
};
// One waybill carries the same barcode four times, once for each row.
const LaserBar kLaserBars[] = {
    {13.5, 0.4, 15, 40, 700},
    {0.8, 5.4, 13, 30, 600},
    {4.7, 0.35, 13, 30, 350},
    {15.5, 8.05, 16, 45, 800},
};

// dx and dy are centimetres, as for the bars; size is the size of the type.
struct LaserText {
    QString text;
    double dx, dy;
    int size;
};

// Items 1 to 61 of the sheet.
QList<LaserText> laserTexts(const Fields& r, const QString& number) {
    // The blank and the "원" are added without a test, so they print even when both surcharge
    // fields are empty.
    const QString surcharge = r[SurchargeLabel] + QLatin1Char(' ') + r[Surcharge] + QStringLiteral("원");
    const QString receiverPhones = r[ReceiverPhone] + QStringLiteral(" / ") + r[ReceiverMobile];
    const QString sender =
        r[SenderName] + QLatin1Char(' ') + r[SenderPhone] + QStringLiteral(" / ") + r[SenderMobile];
    // The goods name runs over two columns of four lines. The first line of a column takes 15
    // characters and the next three take 17 each, so a column holds 66 and the sheet shows
    // characters 1 to 132. What lies beyond is not printed.
    const QString& goods = r[GoodsName];
    return {
        {number, 14.0, 0, 12},
        {number, 1.7, 0.7, 11},
        {number, 1.7, 4.9, 11},
        {number, 5.2, 0, 9},
        {number, 15.9, 5.25, 9},
        {number, 15.9, 7.6, 13},
        {r[AcceptDate], 1.7, 0.1, 10},
        {r[AcceptDate], 1.7, 4.3, 10},
        {r[AcceptDate], 18.6, 0.3, 10},
        {r[ReceiverName], 1.7, 1.35, 9},
        {r[ReceiverName], 1.7, 6.75, 9},
        {r[FreightKind], 1.7, 2.05, 9},
        {r[FreightKind], 1.7, 7.5, 9},
        {r[FreightKind], 5.5, 6.35, 8},
        {r[FreightKind], 16.3, 4.1, 8},
        {r[AirFreightKind], 1.7, 2.4, 9},
        {r[AirFreightKind], 1.7, 7.85, 9},
        {r[AirFreightKind], 5.5, 6.65, 8},
        {r[AirFreightKind], 16.3, 4.4, 8},
        {r[Fare], 1.7, 2.75, 9},
        {r[Fare], 1.7, 8.2, 9},
        {r[Fare], 6.7, 6.35, 8},
        {r[Fare], 17.2, 4.1, 8},
        {surcharge, 1.7, 3.1, 9},
        {surcharge, 1.7, 8.55, 9},
        {surcharge, 5.5, 6.95, 8},
        {surcharge, 16.3, 4.7, 8},
        {r[SeaArea], 1.7, 3.45, 9},
        {r[SeaArea], 1.7, 8.9, 9},
        {r[SeaArea], 5.5, 7.25, 8},
        {r[SeaArea], 16.3, 5.0, 8},
        {r[BranchCode] + QLatin1Char(' ') + r[BranchName], 5.0, 1.1, 17},
        {r[BranchName], 8.3, 0.1, 17},
        {r[SortCode], 10.2, 0.1, 19},
        {r[SortCode], 4.9, 2.2, 40},
        {r[BoxLabel], 5.5, 4.7, 20},
        {r[OrderRef], 4.8, 6.0, 9},
        {r[ReceiverName], 10.0, 1.0, 9},
        {receiverPhones, 8.4, 1.3, 9},
        {r[ReceiverAddr1], 8.4, 1.6, 9},
        {r[ReceiverAddr2], 8.4, 1.9, 9},
        {r[ReceiverName] + QLatin1Char(' ') + receiverPhones, 6.0, 7.7, 9},
        {r[ReceiverAddr1], 5.0, 8.0, 9},
        {r[ReceiverAddr2], 5.0, 8.3, 9},
        {sender, 10.0, 2.3, 9},
        {r[SenderAddr1], 8.4, 2.6, 9},
        {r[SenderAddr2], 8.4, 2.9, 9},
        {sender, 6.0, 8.6, 9},
        {r[SenderAddr1] + r[SenderAddr2], 5.0, 8.9, 9},
        {r[PickupName].left(6).trimmed(), 14.3, 5.6, 9},
        {r[PickupPhone], 14.3, 5.9, 9},
        {chars(goods, 1, 15), 8.8, 6.4, 9},
        {chars(goods, 16, 32), 8.4, 6.7, 9},
        {chars(goods, 33, 49), 8.4, 7.0, 9},
        {chars(goods, 50, 66), 8.4, 7.3, 9},
        {chars(goods, 67, 81), 15.1, 6.4, 9},
        {chars(goods, 82, 98), 14.6, 6.7, 9},
        {chars(goods, 99, 115), 14.6, 7.0, 9},
        {chars(goods, 116, 132), 14.6, 7.3, 9},
        {chars(r[Note], 1, 20), 9.0, 3.4, 9},
        {chars(r[Note], 21, 45), 8.4, 3.75, 9},
    };
}

// ---- TEC -------------------------------------------------------------------

const QString kTecFont = QStringLiteral("HY견고딕");

// a is added to the left offset and gives x, b to the top offset and gives y. The values first and
// second go to the driver as they are.
struct TecBar {
    int a, b, first, second;
};
// a and b work as in TecBar. The font has a default, so a row names one only to differ, as the
// sort code of LabelTECB does.
struct TecText {
    QString text;
    int a, b, size;
    QString font = kTecFont;
};

// A coordinate as the TEC driver takes it: the offset added, rounded, within 16 bits.
PrintFailure tecCoordinate(double offset, int value, qint16& out) {
    // The sum is rounded, not the offset alone: -10.5 + 25 = 14.5 gives 14.
    const double v = whole(offset + value);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The conversion to qint16 below is defined only for values in range; on failure `out` keeps
    // its old value.
    if (!(v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()))
        return printFailure(
            PrintError::CoordinateRange,
            QStringLiteral("좌표 %1이(가) 16비트 범위(-32768 ~ 32767)를 벗어났습니다").arg(v));
    out = qint16(v);
    return {};
}

// One TEC label: the set-up, the bars, the texts, then the label printed.
PrintFailure runTec(TbsDriver& driver, const QString& printName, float pTop, float pLeft,
                    const QString& barcode, const QList<TecBar>& bars, const QList<TecText>& texts) {
    // The barcode text is checked before the driver is touched, so a number that cannot be coded
    // opens no printer.
    const BarcodeSymbols symbols = barcodeSymbols(BarcodeKind::Codabar, barcode, BarcodeEnds::LabelFonts);
    if (!symbols.ok()) return printFailure(PrintError::BarcodeText, symbols.failure);
    // Paper, offset and number of copies are set before the printer is opened; the calls after
    // PrinterOpen work on its handle.
    driver.SetPrinterPaper(printName, 1100, 2110);
    driver.SetPaperOffset(30, 10);
    driver.SetPrinterCopies(printName.trimmed(), 1);
    const int handle = driver.PrinterOpen(printName.trimmed(), QStringLiteral("tec"), barcode);
    // A handle of 0 or less is reported as a printer that is not installed.
    if (handle <= 0)
        return printFailure(
            PrintError::NoSuchPrinter,
            QStringLiteral("설치된 프린터 중에 \"%1\"이(가) 없습니다").arg(printName.trimmed()));
    qint16 x = 0, y = 0;
    // Offsets come in here and not in the tables: with pLeft 10, a bar of a = 400 stands at x =
    // 410. The first coordinate out of range ends the label with its message.
    for (const TecBar& b : bars) {
        if (PrintFailure f = tecCoordinate(pLeft, b.a, x); f.failed()) return f;
        if (PrintFailure f = tecCoordinate(pTop, b.b, y); f.failed()) return f;
        driver.WriteToPrinterExt(handle, x, y, QStringLiteral("TEC-codabar"), b.first, b.second, 0, 90,
                                 barcode);
    }
    for (const TecText& t : texts) {
        if (PrintFailure f = tecCoordinate(pLeft, t.a, x); f.failed()) return f;
        if (PrintFailure f = tecCoordinate(pTop, t.b, y); f.failed()) return f;
        driver.WriteToPrinter(handle, x, y, t.font, t.size, -1, 90, t.text);
    }
    // The label counts as printed only when PrinterClose gives a positive result.
    if (driver.PrinterClose(handle) <= 0)
        return printFailure(PrintError::PrinterUnusable, QStringLiteral("프린터를 사용할 수 없습니다"));
    return {};
}

QString tecBarcode(const Fields& r) {
    // Codabar needs a start and a stop character around the digits. The label layouts use a
    // capital A, the A4 sheet a small one.
    return QStringLiteral("A") + r[WaybillNo] + QStringLiteral("A");
}

// ---- TSC -------------------------------------------------------------------

struct TscText {
    // Here x is added to the top offset and y to the left one, the other way round from the TEC
    // rows. A style other than 0 is given only where a row needs it.
    QString text;
    int x, y, height;
    int style = 0;
};

} // namespace

// Groups of 3, 4 and the last 4: "12345678901" gives "123-4567-8901". The last group is counted
// from the right end, so the grouping is exact for 11 characters; a shorter number repeats some
// and a longer one drops some.
QString waybillNumberText(const QString& waybillNo) {
    return waybillNo.left(3) + QLatin1Char('-') + waybillNo.mid(3, 4) + QLatin1Char('-') + waybillNo.right(4);
}

// Every other group gives an empty text, which the layouts still pass on as a row.
QString waybillGroupCaption(const QString& strPrtGb) {
    return strPrtGb == QLatin1String("NH") ? QStringLiteral("농협(일반)") : QString();
}

// Draws one waybill into one of the three slots of an A4 sheet: first the bars, then the texts,
// the box mark, the delivery date and the group caption. iCnt is the waybill's running number and
// picks the slot. Drawing stops at the first step that fails, and its coded message is returned;
// an empty result means success.
QString LaserC(WaybillPrinter& printer, const QString& strPrtGb, qint16 iCnt, float pTop,
               const WaybillRecord& record) {
    const Fields r{record};
    const QString number = waybillNumberText(r[WaybillNo]);
    auto fail = [&](const PrintFailure& f) { return codedMessage(number, QStringLiteral("LaserC"), f); };

    printer.font.bold = true;
    printer.font.name = QStringLiteral("Arial");
    const QString caption = waybillGroupCaption(strPrtGb);
    double slot = 0;
    // Counts 1, 2 and 3 give 0, 9.85 and 19.5 cm, and 4 is back at 0. The remainder keeps the sign
    // of the count in C++, so without the test a count of -2 would fall through to 19.5; a
    // negative count stays in the top slot.
    if (iCnt >= 0) slot = iCnt % 3 == 1 ? 0 : iCnt % 3 == 2 ? 9.85 : 19.5;
    const double top = double(pTop) + slot;
    // This layout takes no left offset from its caller; the fixed shift applies to every bar and
    // text.
    const double left = -0.4;
    const QString barcode = QStringLiteral("a") + r[WaybillNo] + QStringLiteral("a");

    // Centimetres become twips here: the first bar stands at (-0.4 + 13.5) * 567 = 7427.7 from the
    // left. Bars are passed unrounded, while the texts below are rounded to whole twips.
    for (const LaserBar& b : kLaserBars)
        if (PrintFailure f = DrawBarcode(printer, (left + b.dx) * kTwipsPerCm, (top + b.dy) * kTwipsPerCm,
                                         b.narrow, b.wide, b.height, barcode, QStringLiteral("1"));
            f.failed())
            return fail(f);

    // dx 1.7 gives (-0.4 + 1.7) * 567 = 737.1, passed on as 737.
    auto text = [&](const QString& t, double dx, double dy, int size) {
        return PrintTextAt(printer, int(std::nearbyint((left + dx) * kTwipsPerCm)),
                           int(std::nearbyint((top + dy) * kTwipsPerCm)), size, t);
    };
    for (const LaserText& t : laserTexts(r, number))
        if (PrintFailure f = text(t.text, t.dx, t.dy, t.size); f.failed()) return fail(f);
    // No box number means no mark. A field of blanks is not empty, so it goes on to the number
    // test and ends in the error.
    if (const QString mark = r[MarkNo]; !mark.isEmpty()) {
        // This local hides the function whole() inside the block.
        bool whole = false;
        const int box = mark.trimmed().toInt(&whole);
        if (!whole)
            return fail(printFailure(PrintError::MarkNotNumber,
                                     QStringLiteral("표시할 칸 번호가 정수가 아닙니다: \"%1\"").arg(mark)));
        // The boxes stand 1 cm apart: box 3 puts the mark at 7.8 + 3 = 10.8 cm.
        if (PrintFailure f = text(QStringLiteral("√"), 7.8 + box, 5.6, 9); f.failed()) return fail(f);
    }
    if (PrintFailure f = text(r[DeliveryDate], 16.0, 3.7, 9); f.failed()) return fail(f);
    if (PrintFailure f = text(caption, 16.7, 5.6, 10); f.failed()) return fail(f);
    // The third slot is the last of the sheet, so counts 3, 6 and so on, and also 0, end the page.
    if (iCnt % 3 == 0) printer.NewPage();
    return {};
}

// Prints one label through the TBS driver. The rows are collected first, in three parts: the fixed
// texts, the lines of the goods name and a closing block. runTec then checks the barcode, opens
// the printer and draws the bars before the texts. A row is text, a, b, size, with a counted from
// pLeft and b from pTop. The result is empty on success, otherwise a message with layout name and
// error code.
QString LabelTECB(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                  float pLeft, const WaybillRecord& record) {
    const Fields r{record};
    const QString number = waybillNumberText(r[WaybillNo]);
    // Without the "원" that the A4 sheet adds.
    const QString surcharge = r[SurchargeLabel] + QLatin1Char(' ') + r[Surcharge];
    const QString sender = r[SenderName] + QLatin1Char(' ') + r[SenderPhone];
    QList<TecText> texts = {
        {r[AcceptDate], 25, 2300, 40},
        {r[DeliveryDate], 25, 1740, 40},
        {r[ReceiverName] + QLatin1Char(' ') + r[ReceiverPhone] + QLatin1Char(' ') + r[ReceiverMobile], 90,
         2220, 35},
        {r[ReceiverAddr1], 125, 2400, 35},
        {r[ReceiverAddr2], 160, 2400, 35},
        {sender, 210, 2220, 35},
        {r[SenderAddr1], 250, 2400, 35},
        {r[SenderAddr2], 290, 2400, 35},
        {r[BoxLabel], 120, 1540, 60},
        {r[AirFreightKind], 200, 1520, 30},
        {r[Fare], 230, 1520, 40},
        {r[FreightKind], 270, 1520, 35},
        {r[SeaArea], 310, 1520, 35},
        {surcharge, 350, 1520, 35},
        {number, 350, 2150, 60},
        {r[BranchCode], 580, 2280, 45},
        {r[BranchName], 620, 2400, 70},
        {r[MarkNo], 710, 2400, 35},
        {waybillGroupCaption(strPrtGb), 530, 2100, 40},
        {r[SortCode], 580, 2170, 160, QStringLiteral("arial black")},
        {number, 570, 1930, 45},
        {chars(r[Note], 1, 16), 620, 1930, 35},
        {chars(r[Note], 17, 32), 655, 1930, 35},
        {chars(r[Note], 33, 48), 690, 1930, 35},
        {chars(r[Note], 49, 64), 725, 1930, 35},
        {r[ReceiverName], 770, 2220, 35},
        {r[ReceiverPhone], 760, 1930, 35},
        {r[ReceiverMobile], 790, 1930, 35},
        {r[ReceiverAddr1], 810, 2400, 35},
        {r[ReceiverAddr2], 850, 2400, 35},
        {r[AirFreightKind], 760, 1520, 30},
        {r[Fare], 790, 1520, 40},
        {r[FreightKind], 830, 1520, 35},
        {r[SeaArea], 870, 1520, 35},
        {surcharge, 870, 1740, 35},
        {sender, 910, 2220, 35},
        {r[PickupName] + QLatin1Char(' ') + r[PickupPhone], 950, 2220, 35},
        {r[LabelNote], 905, 1540, 35},
        {r[AcceptDate], 955, 1540, 35},
        {r[OrderRef], 1005, 1540, 35},
        {r[BoxLabel], 1110, 1500, 60},
        {QStringLiteral("주문번호: ") + r[OrderRef], 20, 1200, 40},
    };
    // Nineteen lines of 25 characters, 50 units apart: k = 2 prints characters 51 to 75 at a =
    // 175. Lines beyond a short name are passed on empty, and a name is cut after character 475.
    for (int k = 0; k <= 18; ++k)
        texts.append({chars(r[GoodsName], 25 * k + 1, 25 * k + 25), 75 + 50 * k, 1200, 40});
    texts += QList<TecText>{
        {number, 930, 900, 60},    {r[AirFreightKind], 940, 1220, 35}, {r[FreightKind], 980, 1220, 35},
        {r[Fare], 1020, 1220, 45}, {r[SeaArea], 1070, 1220, 35},       {surcharge, 1120, 1220, 35},
    };
    // Both bars carry the same waybill number; they differ in place and size.
    const QList<TecBar> bars = {{400, 2200, 96, 150}, {985, 950, 96, 200}};
    const PrintFailure f = runTec(driver, printName, pTop, pLeft, tecBarcode(r), bars, texts);
    return f.failed() ? codedMessage(number, QStringLiteral("LabelTECB"), f) : QString();
}

// Follows the same steps as LabelTECB with its own, mostly smaller, coordinates and type sizes.
// The receiver's name and two phone numbers are separate rows here, so a long name does not push
// the numbers along.
QString LabelTECSV4B(TbsDriver& driver, const QString& strPrtGb, const QString& printName, float pTop,
                     float pLeft, const WaybillRecord& record) {
    const Fields r{record};
    const QString number = waybillNumberText(r[WaybillNo]);
    const QString surcharge = r[SurchargeLabel] + QLatin1Char(' ') + r[Surcharge];
    const QString sender = r[SenderName] + QLatin1Char(' ') + r[SenderPhone];
    QList<TecText> texts = {
        {r[AcceptDate], 0, 1560, 28},
        {r[DeliveryDate], 0, 1150, 28},
        {r[ReceiverName], 35, 1505, 25},
        {r[ReceiverPhone], 35, 1300, 24},
        {r[ReceiverMobile], 55, 1300, 24},
        {r[ReceiverAddr1], 70, 1625, 25},
        {r[ReceiverAddr2], 95, 1625, 25},
        {sender, 127, 1505, 24},
        {r[SenderAddr1], 152, 1625, 24},
        {r[SenderAddr2], 177, 1625, 24},
        {r[BoxLabel], 48, 1040, 50},
        {r[AirFreightKind], 110, 1030, 24},
        {r[Fare], 138, 1030, 30},
        {r[FreightKind], 170, 1030, 24},
        {r[SeaArea], 200, 1030, 24},
        {surcharge, 230, 1030, 24},
        {number, 215, 1480, 32},
        {r[BranchCode], 360, 1555, 30},
        {r[BranchName], 385, 1625, 45},
        {r[MarkNo], 450, 1625, 25},
        {waybillGroupCaption(strPrtGb), 380, 1480, 25},
        {r[SortCode], 400, 1480, 60},
        {number, 355, 1300, 35},
        {chars(r[Note], 1, 16), 390, 1300, 23},
        {chars(r[Note], 17, 32), 413, 1300, 24},
        {chars(r[Note], 33, 48), 436, 1300, 23},
        {chars(r[Note], 49, 64), 459, 1300, 23},
        {r[ReceiverName], 495, 1505, 25},
        {r[ReceiverPhone], 485, 1300, 25},
        {r[ReceiverMobile], 505, 1300, 25},
        {r[ReceiverAddr1], 530, 1625, 25},
        {r[ReceiverAddr2], 555, 1625, 25},
        {r[AirFreightKind], 487, 1020, 24},
        {r[Fare], 510, 1020, 32},
        {r[FreightKind], 539, 1020, 24},
        {r[SeaArea], 564, 1020, 24},
        {surcharge, 564, 1180, 24},
        {sender, 590, 1503, 24},
        {r[PickupName] + QLatin1Char(' ') + r[PickupPhone], 620, 1500, 24},
        {r[LabelNote], 590, 1045, 24},
        {r[AcceptDate], 617, 1045, 24},
        {r[OrderRef], 652, 1045, 24},
        {r[BoxLabel], 720, 1025, 50},
        {QStringLiteral("주문번호: ") + r[OrderRef], 0, 840, 25},
    };
    // The line step and the characters per line are both 27, so i serves for both: i = 2 prints
    // characters 28 to 54 at a = 54. The 21 lines hold 567 characters.
    for (int i = 1; i <= 21; ++i)
        texts.append({chars(r[GoodsName], 27 * (i - 1) + 1, 27 * i), 27 * i, 840, 25});
    texts += QList<TecText>{
        {number, 595, 650, 40},  {r[AirFreightKind], 600, 850, 25}, {r[FreightKind], 630, 850, 25},
        {r[Fare], 655, 850, 35}, {r[SeaArea], 690, 850, 25},        {surcharge, 720, 850, 25},
    };
    const QList<TecBar> bars = {{255, 1535, 100, 90}, {630, 680, 1, 150}};
    const PrintFailure f = runTec(driver, printName, pTop, pLeft, tecBarcode(r), bars, texts);
    // This message has the number and the description but, unlike that of LabelTECB, no layout
    // name and no error code.
    return f.failed() ? number + kTrouble + f.description : QString();
}

// Prints one label through the TSC library: the barcode and the printer name are checked, the port
// is opened, the buffer cleared, texts and bars are drawn, and the label is printed before the
// port is closed. It takes no group code, so no group caption is printed. The result is empty on
// success.
QString LabelTSC(TscLib& lib, const QString& printName, float pTop, float pLeft,
                 const WaybillRecord& record) {
    const Fields r{record};
    const QString number = waybillNumberText(r[WaybillNo]);
    const QString barcode = QStringLiteral("A") + r[WaybillNo] + QStringLiteral("A");
    // The waybill number is not part of this layout's messages.
    auto fail = [&](const QString& description) { return kTrouble + description; };
    // Both checks come before the first library call, so a bad number or an unknown printer leaves
    // the port alone.
    const BarcodeSymbols symbols = barcodeSymbols(BarcodeKind::Codabar, barcode, BarcodeEnds::LabelFonts);
    if (!symbols.ok()) return fail(symbols.failure);
    const std::optional<QString> printer = labelPrinterName(printName);
    if (!printer)
        return fail(QStringLiteral("설치된 프린터 중에 \"%1\"이(가) 없습니다").arg(printName.trimmed()));

    lib.setup(QStringLiteral("108"), QStringLiteral("197"), QStringLiteral("4"), QStringLiteral("5"),
              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    lib.formfeed();
    if (lib.openport(*printer) <= 0)
        return fail(QStringLiteral("프린터를 열 수 없습니다: \"%1\"").arg(*printer));
    // Empties the printer's image buffer, so nothing drawn earlier comes out on this label.
    lib.clearbuffer();

    // Used twice, before and after the bars. The text is turned by 270 degrees, and the top offset
    // moves x while the left offset moves y.
    auto draw = [&](const QList<TscText>& texts) {
        for (const TscText& t : texts)
            lib.windowsfont(int(whole(double(pTop) + t.x)), int(whole(double(pLeft) + t.y)), t.height, 270,
                            t.style, 0, kTecFont, t.text);
    };
    QList<TscText> head = {
        {QStringLiteral("주문번호:") + r[OrderRef], 827, 850, 35},
        {QStringLiteral("- 상품명 - "), 780, 850, 30},
    };
    const QString& goods = r[GoodsName];
    // A name of up to 30 characters is one line at x 740. A longer one is cut into pieces of 30,
    // each 33 lower in x: 70 characters give lines at 740, 707 and 674. The strict comparison
    // keeps exactly 60 characters from adding an empty third line. The number of lines has no
    // upper limit.
    if (goods.size() <= 30)
        head.append({goods, 740, 850, 24});
    else
        for (int i = 1; 30 * (i - 1) < goods.size(); ++i)
            head.append({chars(goods, 30 * (i - 1) + 1, 30 * i), 740 - 33 * (i - 1), 850, 24});
    const QString& note = r[Note];
    // The caption "비고:" stands only before a note of up to 15 characters, also before an empty
    // one. A longer note is printed without it in pieces of 15: 20 characters give lines at x 420
    // and 390.
    if (note.size() <= 15)
        head.append({QStringLiteral("비고:") + note, 420, 420, 24});
    else
        for (int i = 1; 15 * (i - 1) < note.size(); ++i)
            head.append({chars(note, 15 * (i - 1) + 1, 15 * i), 420 - 30 * (i - 1), 420, 24});
    head += QList<TscText>{
        {r[AcceptDate], 815, 120, 25},     {r[DeliveryDate], 815, 520, 25},
        {r[ReceiverName], 780, 175, 25},   {r[ReceiverPhone], 780, 400, 25},
        {r[ReceiverMobile], 760, 400, 25}, {r[ReceiverAddr1], 745, 60, 24},
        {r[ReceiverAddr2], 720, 60, 24},   {r[SenderName] + QLatin1Char(' ') + r[SenderPhone], 695, 182, 24},
        {r[SenderAddr1], 670, 60, 24},     {r[SenderAddr2], 645, 60, 24},
        {r[BranchName], 420, 60, 50, 2},   {r[BranchCode], 450, 120, 30, 2},
        {r[SortCode], 430, 200, 80},       {QStringLiteral("집하자 ") + r[PickupName], 360, 60, 23},
    };
    draw(head);
    // The library's barcode call takes its numbers as text, so the heights are kept as strings.
    // The coordinates are rounded before they become text, which keeps a decimal part out of them.
    const struct {
        int x, y;
        const char* height;
    } bars[] = {{555, 170, "90"}, {220, 1000, "170"}};
    for (const auto& b : bars)
        lib.barcode(QString::number(whole(double(pTop) + b.x)), QString::number(whole(double(pLeft) + b.y)),
                    QStringLiteral("CODA"), QString::fromLatin1(b.height), QStringLiteral("0"),
                    QStringLiteral("90"), QStringLiteral("3"), QStringLiteral("6"), barcode);
    // The remaining rows, for the lower parts of the label, repeat many of the fields already
    // drawn.
    draw({
        {number, 600, 220, 38},
        {number, 455, 420, 35},
        {number, 260, 1030, 38},
        {r[BoxLabel], 760, 650, 50},
        {r[BoxLabel], 90, 670, 50},
        {r[FreightKind], 696, 700, 24},
        {r[FreightKind], 320, 700, 24},
        {r[FreightKind], 180, 860, 24},
        {r[Fare], 670, 660, 30},
        {r[Fare], 295, 660, 30},
        {r[Fare], 220, 860, 30},
        {r[AirFreightKind], 635, 660, 23},
        {r[AirFreightKind], 260, 660, 23},
        {r[AirFreightKind], 150, 860, 23},
        {r[ReceiverName], 320, 182, 25},
        {r[ReceiverPhone], 330, 400, 24},
        {r[ReceiverMobile], 305, 400, 24},
        {r[ReceiverAddr1], 290, 60, 24},
        {r[ReceiverAddr2], 265, 60, 24},
        {r[SenderName] + QLatin1Char(' ') + r[SenderPhone], 220, 175, 23},
        {r[PickupName] + QLatin1Char(' ') + r[PickupPhone], 190, 155, 23},
        {r[LabelNote], 220, 632, 23},
        {r[AcceptDate], 190, 632, 23},
        {r[OrderRef], 160, 632, 26},
    });
    // Only a positive result counts as printed. The port is closed here as well, because this
    // return skips the closing below.
    if (lib.printlabel(QStringLiteral("1"), QStringLiteral("1")) <= 0) {
        lib.closeport();
        return fail(QStringLiteral("프린터를 사용할 수 없습니다"));
    }
    lib.clearbuffer();
    lib.closeport();
    return {};
}

PrintedLayouts::PrintedLayouts() = default;
// Defined in this file, where WaybillPrinter is a complete type, as deleting the sheet held by
// m_sheet requires. It does not call endDocument itself.
PrintedLayouts::~PrintedLayouts() = default;

// The return value tells whether the layout name is known, not whether printing worked. The
// layout's message goes to *failure, empty on success; an unknown name returns false and leaves
// *failure as it was. Names are compared exactly, with case. A caller that passes no failure
// pointer does not learn of a failed print.
bool PrintedLayouts::print(const QString& printType, const QString& strPrtGb, qint16 iCnt, float pTop,
                           float pLeft, const QString& printName, const WaybillRecord& record,
                           QString* failure) {
    const QString doc = waybillDocName(record.fields[size_t(WaybillNo)], printType);
    QString message;
    if (printType == QLatin1String("LaserC")) {
        // A sheet still open from an earlier call is ended before the new one takes its place. The
        // new one stays open until the next LaserC call or endDocument; the label layouts do not
        // touch it.
        endDocument();
        // The A4 layout goes to the default waybill printer; printName and pLeft count only for
        // the labels.
        m_sheet = std::make_unique<WaybillPrinter>(waybillDevice(defaultWaybillPrinterName()), doc);
        message = LaserC(*m_sheet, strPrtGb, iCnt, pTop, record);
    } else if (printType == QLatin1String("LabelTSC")) {
        // Label layouts get a driver object of their own for each call, so nothing of them is kept
        // in m_sheet.
        message = LabelTSC(*makeTscLib(doc), printName, pTop, pLeft, record);
    } else if (printType == QLatin1String("LabelTECB")) {
        message = LabelTECB(*makeTbsDriver(doc), strPrtGb, printName, pTop, pLeft, record);
    } else if (printType == QLatin1String("LabelTECSV4B")) {
        message = LabelTECSV4B(*makeTbsDriver(doc), strPrtGb, printName, pTop, pLeft, record);
    } else {
        return false;
    }
    if (failure) *failure = message;
    return true;
}

// Ends the open A4 document and lets go of it. Without an open sheet nothing happens, so a second
// call does no harm.
void PrintedLayouts::endDocument() {
    if (m_sheet) m_sheet->EndDoc();
    m_sheet.reset();
}

} // namespace qb::courier
