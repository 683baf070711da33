// The FTP client against pyftpdlib on 127.0.0.1, in passive and in active
// mode: folders, stored bytes, the server's size, and the failures a backup
// or picture upload must survive.
#include "platform/net/ftp_client.h"

#include "common/ftp_server.h"
#include "common/loopback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace qb::net;
using namespace std::chrono_literals;

namespace {

// Binary mode keeps the bytes as given, and empty bytes still create an empty file. The stream
// closes at the end of its statement, before the path is returned for use.
std::string writeLocal(const qbtest::ScratchFolder& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Tests of this fixture run once for each transfer mode listed at the instantiation below and read
// theirs with GetParam().
class FtpModes : public ::testing::TestWithParam<FtpMode> {};

} // namespace

TEST_P(FtpModes, FolderStoreAndSize) {
    qbtest::FtpServer server("user", "wave7146");
    ASSERT_TRUE(server.ready()) << server.log();
    qbtest::ScratchFolder local;
    std::string archive;
    // Since 7 is odd, i * 7 runs through all 256 byte values in every 256 steps, and i / 256
    // shifts each block by one: byte 0 is 0, byte 256 is 1. Zeros, CR and LF are thus included, so
    // a transfer in text mode that changed line ends would show.
    for (int i = 0; i < 20000; ++i)
        archive += char(i * 7 + i / 256);
    const std::string path = writeLocal(local, "backup.zip", archive);
    const std::string empty = writeLocal(local, "empty.jpg", "");

    FtpClient ftp({"127.0.0.1", server.port(), "user", "wave7146", GetParam()}, 5s);
    ASSERT_TRUE(ftp.connect()) << server.log();
    ASSERT_TRUE(ftp.makeDirectory("/WEB-BACK")) << server.log();
    // The folder above must exist first, hence the order of the two calls.
    ASSERT_TRUE(ftp.makeDirectory("/WEB-BACK/2025-03-01")) << server.log();
    // The folder exists now: the server says so, callers go on.
    EXPECT_FALSE(ftp.makeDirectory("/WEB-BACK/2025-03-01"));

    const Outcome stored = ftp.store(path, "/WEB-BACK/2025-03-01/000000-20250301.zip");
    ASSERT_TRUE(stored) << stored.text << "\n" << server.log();
    const FtpSize size = ftp.size("/WEB-BACK/2025-03-01/000000-20250301.zip");
    ASSERT_TRUE(size.outcome) << size.outcome.text;
    EXPECT_EQ(size.bytes, std::int64_t(archive.size()));
    EXPECT_EQ(qbtest::readWholeFile(server.root() + "/WEB-BACK/2025-03-01/000000-20250301.zip"), archive);

    // A name in the login folder; a second store replaces, never appends.
    ASSERT_TRUE(ftp.store(path, "dv250301093000123"));
    // An empty file over 20000 bytes: the size is 0 only if the old content was replaced;
    // appending would leave 20000.
    ASSERT_TRUE(ftp.store(empty, "dv250301093000123"));
    EXPECT_EQ(ftp.size("dv250301093000123").bytes, 0);

    const FtpSize missing = ftp.size("/no/such/file");
    EXPECT_FALSE(missing.outcome);
    // -1 keeps a file that is not there apart from the empty one, whose size was 0.
    EXPECT_EQ(missing.bytes, -1);
    ftp.close();

    // The mode the server saw.
    const std::string log = server.log();
    // In active mode the client names its own port with PORT and the server connects back to it;
    // in passive mode the server opens the port, asked by PASV or by the newer EPSV.
    if (GetParam() == FtpMode::Active) {
        EXPECT_NE(log.find("PORT "), std::string::npos) << log;
        EXPECT_EQ(log.find("PASV"), std::string::npos) << log;
    } else {
        EXPECT_EQ(log.find("PORT "), std::string::npos) << log;
        EXPECT_TRUE(log.find("PASV") != std::string::npos || log.find("EPSV") != std::string::npos) << log;
    }
}

// The lambda supplies the ending of the test name, such as FolderStoreAndSize/Active. The names
// must differ, and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Net, FtpModes, ::testing::Values(FtpMode::Passive, FtpMode::Active),
                         [](const auto& info) {
                             return info.param == FtpMode::Active ? "Active" : "Passive";
                         });

TEST(FtpClient, FailuresAreOutcomesWithinTheTimeOut) {
    qbtest::FtpServer server("picload", "img8093");
    ASSERT_TRUE(server.ready()) << server.log();
    qbtest::SilentServer silent;
    qbtest::ScratchFolder local;
    const std::string picture = writeLocal(local, "a.jpg", "jpeg");

    struct Case {
        const char* what;
        FtpAccount account;
        std::string file;
        NetError error;
        std::chrono::milliseconds timeout;
    } cases[] = {
        // pyftpdlib answers a wrong password after 3 s.
        {"wrong password",
         {"127.0.0.1", server.port(), "picload", "wrong", FtpMode::Active},
         picture,
         NetError::LoginRefused,
         5s},
        {"closed port",
         {"127.0.0.1", qbtest::unusedPort(), "picload", "img8093", FtpMode::Passive},
         picture,
         NetError::ConnectFailed,
         1s},
        {"server that never greets",
         {"127.0.0.1", silent.port(), "picload", "img8093", FtpMode::Passive},
         picture,
         NetError::Timeout,
         1s},
        {"missing local file",
         {"127.0.0.1", server.port(), "picload", "img8093", FtpMode::Passive},
         local.path() + "/none.jpg",
         NetError::BadRequest,
         1s},
        {"no host", {"", 21, "picload", "img8093", FtpMode::Passive}, picture, NetError::BadRequest, 1s},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        FtpClient ftp(c.account, c.timeout);
        // There is no connect() before this: store has to open the connection itself and hand back
        // its failures, login included.
        const Outcome o = ftp.store(c.file, "test.jpg");
        EXPECT_EQ(o.error, c.error) << c.what << ": " << o.text;
        EXPECT_FALSE(o.text.empty()) << c.what;
        // The bound follows the case: 4 s for a time-out of 1 s, 8 s for the wrong password.
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.timeout + 3s) << c.what;
    }
    // All the cases aimed at this name, so a file here would mean that one of them stored
    // something despite its error.
    EXPECT_FALSE(std::filesystem::exists(server.root() + "/test.jpg"));

    // A line break in a path would smuggle in a command of its own.
    FtpClient ftp({"127.0.0.1", server.port(), "picload", "img8093", FtpMode::Passive}, 2s);
    // FTP commands end at CR LF, so sent as it stands this path would arrive as MKD x and then
    // DELE a.jpg.
    EXPECT_EQ(ftp.makeDirectory("x\r\nDELE a.jpg").error, NetError::BadRequest);
}
