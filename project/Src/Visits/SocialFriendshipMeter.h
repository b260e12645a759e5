#ifndef SNORVEL_SOCIALFRIENDSHIPMETER_H
#define SNORVEL_SOCIALFRIENDSHIPMETER_H

#include <Tolvane/Scene/Node.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

class SceneManager;

// A friend's ten-paw friendship meter: the background in child slot 0 and paw i in
// slot i (1-10), all at the meter's origin.  Paws beyond the count are hidden (cull
// mode 1); paws lit at construction keep cull mode 0, paws lit by addPaw get 2.
class SocialFriendshipMeter : public Node {
    TOLVANE_RTTI(SocialFriendshipMeter, Node)
public:
    static constexpr int MAX_PAWS = 10;

    // A count outside 0-10 is clamped.
    SocialFriendshipMeter(SceneManager& scenes, int32_t count);
    ~SocialFriendshipMeter() override;

    // Lights the next paw; nothing on a full meter.
    void addPaw();

    int32_t pawCount;
};

typedef boost::shared_ptr<SocialFriendshipMeter> SocialFriendshipMeterPtr;

} // namespace Tolvane

#endif
