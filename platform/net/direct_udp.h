// The direct way between two desktops: --host listens on a UDP port, --join
// calls an address and port; nothing stands between the two.
#pragma once

#include "platform/net/transport.h"

namespace platform::net {

class DirectUdp final : public Transport {
public:
    OpenedWay open(const NetOptions& options, std::string& whyNot) const override;
};

}  // namespace platform::net
