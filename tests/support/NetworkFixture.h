#pragma once

#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {

// Base of the tests that talk to the local server. Qt finishes an aborted or closed connection on its
// network thread a moment after the reply has ended; a test process that exits at once leaves that
// clean-up undone, and the leak checker reports Qt's connection objects. The destructor runs after the
// derived fixture's server and network manager are gone and gives that thread a short turn.
class NetworkFixture : public ::testing::Test {
protected:
    ~NetworkFixture() override { QTest::qWait(50); }
};

} // namespace ww::test
