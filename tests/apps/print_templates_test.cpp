// Every report template the program ships fits an A4 page in landscape at
// the print dialog's default font and margins, so that no shop starts with a
// report that must be printed smaller or cut.
#include "common/tempdir.h"

#include "core/report/xPrintForm.h"
#include "core/report/xPrtOn.h"
#include "core/report/xPrtPageSetUpState.h"
#include "core/module/xModule.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace report = qb::report;

TEST(ShippedTemplates, FitA4LandscapeAtTheDefaultFont) {
    ProgramDirFixture prog;
    report::setPrinterSource([] { return report::PrinterList{}; }); // the PDF target: A4
    const QDir dir(QString::fromLatin1(PrintFormResources));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_GE(names.size(), 18) << names.join(' ').toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int widest = 0;
        for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
            line.remove('\r');
            widest = std::max(widest, int(qb::cp949::byteLength(xTrimRight(TxPrtOn::StripCodes(line)))));
        }
        report::PrtPageSetUpState st;
        st.JobName = QStringLiteral("FIT");
        st.LineBytes = widest;
        st.load(); // the defaults: 7 points, a margin of 2 columns
        st.s.ORIENTATIONS = 0;
        st.applyPrinter();
        ASSERT_TRUE(st.isPdf());
        EXPECT_EQ(st.fitPoints(), st.s.FONTSIZE) << widest << " bytes";
        EXPECT_EQ(st.s.FONTSIZE, 7);
    }
    report::setPrinterSource({});
}
