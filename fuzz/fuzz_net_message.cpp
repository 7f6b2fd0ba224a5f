// The network packet decoder on any bytes. The first byte says what the
// decoder knows of the game: bit 7 set means nothing has started, else the
// low three bits give 1 to 8 planets whose races come from the next bits.
// Whatever decodes must encode to bytes that decode to the same message,
// and every index it holds must lie inside the game.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/net_message.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<SRecordedPlanet> planets;
    SNetDecodeContext context;
    if (!(data[0] & 0x80)) {
        const int count = (data[0] & 7) + 1;
        for (int i = 0; i < count; i++) planets.push_back({"P", ((data[0] >> 3) + i) % 3, false, 0, 0, 1});
        context.pPlanets = &planets;
    }
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    SNetMessage message;
    std::string why;
    if (!DecodeMessage(bytes, context, &message, &why)) {
        if (why.empty()) fuzz::Fault("a refusal without a reason");
        return 0;
    }
    if (message.eType == NETMSG_HELLO && message.nProtocol != NET_PROTOCOL_VERSION) return 0;
    if (message.eType == NETMSG_LEFT && (!context.pPlanets || message.nPlanet >= static_cast<int>(planets.size())))
        fuzz::Fault("a leave notice for a planet outside the game");
    if (message.eType == NETMSG_TURN && message.record.vOrders.size() != planets.size())
        fuzz::Fault("a turn whose orders are not one per planet");
    const std::string again = EncodeMessage(message);
    SNetMessage second;
    if (!DecodeMessage(again, context, &second, &why)) fuzz::Fault("a decoded message does not decode again: " + why);
    if (EncodeMessage(second) != again) fuzz::Fault("a message changed on its way round");
    return 0;
}
