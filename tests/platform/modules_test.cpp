// Our modules: each program's features that need a large library load it at
// their first use, and a module that cannot be loaded is a message, never a crash.
#include "platform/modules/loader.h"
#include "platform/net/net_calls.h"
#include "platform/net/http_client.h"
#include "platform/xls/xls_calls.h"
#include "platform/zip/zip_calls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

bool moduleMapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(file) != std::string::npos) return true;
    return false;
}

TEST(Modules, MissingModuleOrEntryGivesTheOperatorsMessage) {
    QString error;
    EXPECT_EQ(qb::modules::entry("qbnosuchmodule", "qbNoSuchCalls", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libqbnosuchmodule.so"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("불러올 수 없어"))) << error.toStdString();
    // Asked again, it answers the same and stays quiet otherwise.
    EXPECT_EQ(qb::modules::entry("qbnosuchmodule", "qbNoSuchCalls"), nullptr);

    error.clear();
    EXPECT_EQ(qb::modules::entry("qbzip", "qbNoSuchCalls", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libqbzip.so"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("qbNoSuchCalls"))) << error.toStdString();
}

TEST(Modules, ThePlatformsModulesHandOutTheirEntries) {
    QString error;
    EXPECT_NE(qb::modules::table<qb::zip::ZipCalls>("qbzip", "qbZipCalls", &error), nullptr) << error.toStdString();
    EXPECT_NE(qb::modules::table<qb::xls::XlsCalls>("qbxls", "qbXlsCalls", &error), nullptr) << error.toStdString();
    EXPECT_NE(qb::modules::table<qb::net::detail::NetCalls>("qbnet", "qbNetCalls", &error), nullptr)
        << error.toStdString();
}

// libcurl comes with the first call over the wire, not with the program.
TEST(Modules, TheInternetClientsLoadLibcurlAtTheirFirstCall) {
    // (Unless an earlier test of this process made such a call.)
    if (!moduleMapped("libqbnet.so")) {
        EXPECT_FALSE(moduleMapped("libcurl.so"));
    }
    qb::net::HttpRequest request;
    request.method = "GET";
    request.url = "http://127.0.0.1:1/";
    (void)qb::net::sendHttp(request, std::chrono::milliseconds(500));
    EXPECT_TRUE(moduleMapped("libqbnet.so"));
    EXPECT_TRUE(moduleMapped("libcurl.so"));
}

} // namespace
