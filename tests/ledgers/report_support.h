#pragma once
// A ledger report run in a test: no printer (the print dialog offers the
// text file, the PDF file and Excel), the file dialog answered with `file`,
// the dialogs scripted; the text file read back and compared with a golden
// file of tests/fixtures/ledgers (a differing output is written to the
// temporary folder under the golden's name, for a look).
#include "common/files.h"
#include "core/kit/xFileDialog.h"
#include "core/report/report_script.h"
#include "core/report/xPrtPageSetUpState.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

struct ReportOutput {
    ReportScript script;
    QString file;
    explicit ReportOutput(QString target) : file(std::move(target)) {
        qb::report::setPrinterSource([] { return qb::report::PrinterList{}; });
        qb::kit::setFileDialogHandler([this](const qb::kit::FileDialogRequest&) { return file; });
    }
    virtual ~ReportOutput() {
        qb::report::setPrinterSource({});
        qb::kit::setFileDialogHandler({});
    }
    // The text file written, decoded; the file is removed.
    QString textOut() {
        const QString t = qb::cp949::decode(fileBytes(file));
        QFile::remove(file);
        return t;
    }
    void expectGolden(const QString& out, const char* name) {
        const QString golden = QString::fromUtf8(fileBytes(QStringLiteral(QB_FIXTURES_DIR "/ledgers/") + name));
        if (out != golden) {
            QFile f(QDir::temp().filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(out.toUtf8());
        }
        EXPECT_EQ(out, golden) << "written to " << qPrintable(QDir::temp().filePath(name));
    }
};
