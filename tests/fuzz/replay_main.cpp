// Replay driver for the fuzz targets where libFuzzer is not at hand (GCC
// builds, the test pass): runs the target over the files given on the command
// line and over deterministic mutations of them.
//   xbase_fuzz_replay [--mutations=N] FILE...

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int mutations = 200;
    QList<QByteArray> inputs;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--mutations="))) {
            mutations = a.mid(12).toInt();
            continue;
        }
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(a));
            return 2;
        }
        inputs.append(f.readAll());
    }
    if (inputs.isEmpty()) inputs.append(QByteArray(64, '\0'));
    std::uint32_t x = 12345;
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    int runs = 0;
    for (const QByteArray& input : inputs) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
        ++runs;
        for (int m = 0; m < mutations; ++m) {
            QByteArray b = input;
            const int edits = 1 + int(next() % 8);
            for (int e = 0; e < edits && !b.isEmpty(); ++e) {
                const qsizetype at = qsizetype(next() % std::uint32_t(b.size()));
                switch (next() % 4) {
                case 0: b[at] = char(next() >> 16); break;        // a byte
                case 1: b[at] = char(b[at] ^ (1 << (next() % 8))); break; // a bit
                case 2: b.truncate(at); break;                    // cut short
                default: b.insert(at, QByteArray(int(next() % 40), char(next() >> 8))); break;
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
            ++runs;
        }
    }
    std::printf("%d inputs, no crash\n", runs);
    return 0;
}
