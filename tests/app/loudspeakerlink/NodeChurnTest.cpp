#include "MirrorFixture.h"

#include "loudspeakerlink/WaypostDevice.h"
#include "loudspeakers/SpeakerDirectoryLink.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace {

using namespace QuillonAppTest;

// The link in front of the real loudspeaker system model.
class NodeChurnTest : public MirrorFixture
{
protected:
    NodeChurnTest()
    {
        state.setOnlineState(Vorp::ApplicationState::Online);
        applier.setDirectory(&systemLink);
    }
    ~NodeChurnTest() override { applier.setDirectory(nullptr); }

    struct Left
    {
        int speakerModels;
        int deviceProperties;
        int mirroredDevices;
        std::size_t records;
        int foundRows;
    };
    Left left()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return { speakers.findChildren<Vorp::SpeakerModel*>().size(),
            information.findChildren<Vorp::WaypostDevice*>().size(), int(applier.deviceCount()),
            extension.GetNodeList().size(), speakers.foundSpeakers()->count() };
    }

    // Nodes of fresh ids connect, then all go; their ends reach the
    // user-interface thread before their starts were applied when overtaking.
    void round(int first, int nodes, bool overtaking = false)
    {
        std::vector<ConnectionHandle> open;
        for (int n = first; n < first + nodes; ++n)
            open.push_back(connectNode(n));
        if (!overtaking)
            drain();
        for (const ConnectionHandle connection : open)
            producer.OnConnectionClosed(connection);
        drain();
    }

    Vorp::SpeakerDirectoryLink systemLink { speakers };
};

// Over hours of loudspeakers renewing their ids, each one found once left the
// mirror of its device's properties behind.
TEST_F(NodeChurnTest, GoneLoudspeakersLeaveNothingBehind)
{
    const Left before = left();
    // A host that accepts each connection and closes it at once: the close
    // is queued behind the node's start.
    for (int r = 0; r < 6; ++r)
        round(1 + 10 * r, 10, r % 2 == 1);
    const Left after = left();
    EXPECT_EQ(after.speakerModels, before.speakerModels);
    EXPECT_EQ(after.deviceProperties, before.deviceProperties);
    EXPECT_EQ(after.mirroredDevices, before.mirroredDevices);
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(after.foundRows, before.foundRows);
}

} // namespace
