#pragma once
// The Firebird server scripts/test starts for the run, named in
// KESTOR_TEST_FBSERVER ("host/port") with its data folder in
// KESTOR_TEST_FBSERVER_DIR. Without one a test that needs it fails under
// scripts/test (KESTOR_TEST_FBSERVER_REQUIRED) and is skipped elsewhere.
#include <QString>
#include <QtGlobal>

namespace testing_support {

struct TestServer {
    QString address; // what goes before ':' in a database path
    QString dir;     // where the server's database files may be put
    bool available() const { return !address.isEmpty() && !dir.isEmpty(); }
};

inline TestServer testServer()
{
    return {qEnvironmentVariable("KESTOR_TEST_FBSERVER"), qEnvironmentVariable("KESTOR_TEST_FBSERVER_DIR")};
}

} // namespace testing_support

// In a test body: skips it (or fails it under scripts/test) without a server.
#define KESTOR_NEED_TEST_SERVER(server)                                                                   \
    if (!(server).available()) {                                                                          \
        if (qEnvironmentVariableIsSet("KESTOR_TEST_FBSERVER_REQUIRED"))                                   \
            FAIL() << "no Firebird server: scripts/test starts a private one (scripts/fbserver)";         \
        GTEST_SKIP() << "no Firebird server named in KESTOR_TEST_FBSERVER";                               \
    }
