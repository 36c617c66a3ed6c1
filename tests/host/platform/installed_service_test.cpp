/*
 * Checks the slot that hands out a service behind an interface. Addresses are compared rather than
 * ids, which proves that the slot answers the very object installed.
 */
#include "host/platform/installed_service.h"

#include <gtest/gtest.h>

namespace {

class Face {
  public:
    virtual ~Face() = default;
    virtual int id() const = 0;
};

class StandIn final : public Face {
  public:
    int id() const override { return 0; }
};

class Installed final : public Face {
  public:
    explicit Installed(int id) : id_(id) {}
    int id() const override { return id_; }

  private:
    int id_;
};

using Slot = host::InstalledService<Face, StandIn>;

TEST(InstalledService, AnswersTheInstalledServiceAndOtherwiseTheOneStandIn) {
    Face& standIn = Slot::Current();
    EXPECT_EQ(standIn.id(), 0);

    Installed first(1);
    Installed second(2);
    Slot::Install(&first);
    EXPECT_EQ(&Slot::Current(), &first);
    Slot::Install(&second);
    EXPECT_EQ(&Slot::Current(), &second);

    // Emptied before the two locals go out of scope, as the slot answers their own addresses.
    Slot::Install(nullptr);
    EXPECT_EQ(&Slot::Current(), &standIn);
}

}  // namespace
