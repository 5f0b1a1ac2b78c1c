#include "production/DiscUtilities.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace pelm;

// No machine here has a drive: every refusal comes back as false with the
// system's reason, and nothing else happens.
TEST(DiscUtilities, TrayDoorWithoutADriveReportsWhy) {
    QTemporaryFile notADrive;
    ASSERT_TRUE(notADrive.open());
    const QString cases[] = {"", "/dev/pelm-no-such-drive", notADrive.fileName()};
    for (const QString& device : cases) {
        SCOPED_TRACE(device.toStdString());
        for (TrayDoor door : {TrayDoor::Open, TrayDoor::Closed}) {
            QString error;
            EXPECT_FALSE(SetTrayDoor(device, door, &error));
            EXPECT_FALSE(error.isEmpty());
        }
    }
    EXPECT_FALSE(SetTrayDoor("/dev/pelm-no-such-drive", TrayDoor::Open));
}
