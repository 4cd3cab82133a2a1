// ICE through libnice, on the caller's GMainContext.
#include "platform/net/webrtc/ice_agent.h"

#include <netdb.h>
#include <nice/agent.h>
#include <sys/socket.h>

#include <cstring>
#include <utility>

namespace platform::net {

namespace {

// Compared with the top 8 bits of a candidate's priority, where ICE puts the type preference: 30
// << 24 is 503,316,480, and shifting that right by 24 gives 30 again.
constexpr guint32 relayedOverUdpPreference = 30;
// The longest the destructor waits for the relays to answer, so that leaving a game doesn't hang
// on a silent one.
constexpr guint closeLimitMilliseconds = 300;

// libnice takes servers by address only.
std::string numericAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // A name lookup blocks the calling thread, here the one constructing the agent. Only the first
    // address found is used; an empty result makes the constructor skip the server.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char text[NI_MAXHOST] = {};
    getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(found);
    return text;
}

std::string addressText(const NiceAddress& address) {
    char text[NICE_ADDRESS_STRING_LEN] = {};
    nice_address_to_string(&address, text);
    const std::string port = std::to_string(nice_address_get_port(&address));
    // A colon in the address itself means IPv6, which gets brackets so that the port's colon can
    // be told apart.
    return std::strchr(text, ':') ? std::string("[") + text + "]:" + port : std::string(text) + ":" + port;
}

// This and the functions below turn libnice's C callbacks into method calls; self is the IceAgent
// given when they were connected.
void candidateFound(NiceAgent*, NiceCandidate* candidate, gpointer self) {
    static_cast<IceAgent*>(self)->onCandidate(candidate);
}
void gatheringDone(NiceAgent*, guint, gpointer self) { static_cast<IceAgent*>(self)->onGatheringDone(); }
void stateChanged(NiceAgent*, guint, guint, guint state, gpointer self) {
    static_cast<IceAgent*>(self)->onState(state);
}
void pairSelected(NiceAgent*, guint, guint, NiceCandidate* local, NiceCandidate* remote, gpointer self) {
    static_cast<IceAgent*>(self)->onSelectedPair(local, remote);
}
void received(NiceAgent*, guint, guint, guint length, gchar* bytes, gpointer self) {
    static_cast<IceAgent*>(self)->onDatagram(bytes, length);
}

}  // namespace

// Takes scheme, query, host and port off in turn: "turn:relay:3479?transport=tcp" gives turnTcp,
// host "relay" and port 3479. Without a port the server keeps the one it came with, except for
// turns. The server may be partly filled in even when the result is false, so it is to be used
// only on true.
bool readIceUrl(const std::string& url, IceServer& server) {
    std::string rest;
    if (url.starts_with("stun:")) {
        server.kind = IceServer::Kind::stun;
        rest = url.substr(5);
    } else if (url.starts_with("turns:")) {
        server.kind = IceServer::Kind::turnTls;
        server.port = 5349;
        rest = url.substr(6);
    } else if (url.starts_with("turn:")) {
        server.kind = IceServer::Kind::turnUdp;
        rest = url.substr(5);
    } else {
        return false;
    }
    const std::size_t query = rest.find('?');
    if (query != std::string::npos) {
        const std::string parameters = rest.substr(query + 1);
        rest.resize(query);
        // Only a plain turn URL is changed by transport=tcp. For stun and turns either transport
        // is accepted and changes nothing; any other parameter rejects the URL.
        if (parameters == "transport=tcp" && server.kind == IceServer::Kind::turnUdp) server.kind = IceServer::Kind::turnTcp;
        else if (parameters != "transport=udp" && parameters != "transport=tcp") return false;
    }
    std::string host = rest;
    std::size_t portAt = std::string::npos;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        // For "[a::b]:3479" the bracket closes at index 5, so the host is the 4 characters from
        // index 1 and the port starts at index 7.
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':') return false;
            portAt = close + 2;
        }
    } else if (const std::size_t colon = rest.find(':'); colon != std::string::npos) {
        // The first colon ends the host, so an IPv6 address needs its brackets: a bare "a::b"
        // leaves ":b" as the port, which the digit check turns down.
        host = rest.substr(0, colon);
        portAt = colon + 1;
    }
    if (portAt != std::string::npos) {
        const std::string port = rest.substr(portAt);
        // At most five digits and nothing else, so std::stol can neither throw nor overflow; the
        // range check then turns down 0 and values such as 70000.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        const long value = std::stol(port);
        if (value < 1 || value > 65535) return false;
        server.port = static_cast<std::uint16_t>(value);
    }
    server.host = host;
    return !host.empty();
}

IceAgent::IceAgent(GMainContext* mainContext, bool controlling, const IceSettings& settings, Events handlers)
    : agent(nice_agent_new_full(mainContext, NICE_COMPATIBILITY_RFC5245,
                                static_cast<NiceAgentOption>(NICE_AGENT_OPTION_ICE_TRICKLE |
                                                             NICE_AGENT_OPTION_REGULAR_NOMINATION))),
      context(mainContext), events(std::move(handlers)) {
    // The offerer is the controlling side, which picks the pair to be used. force-relay keeps the
    // agent to relayed candidates when the settings ask for it.
    g_object_set(agent, "controlling-mode", controlling ? TRUE : FALSE, "upnp", FALSE, "force-relay",
                 settings.relayOnly ? TRUE : FALSE, nullptr);
    // One stream with one component carries everything, hence the fixed component 1 in the calls
    // below.
    stream = nice_agent_add_stream(agent, 1);
    nice_agent_set_stream_name(agent, stream, "application");
    bool stunSet = false;
    for (const IceServer& server : settings.servers) {
        const std::string address = numericAddress(server.host);
        // A server whose name can't be resolved is passed over; the others still count.
        if (address.empty()) continue;
        if (server.kind == IceServer::Kind::stun) {
            // The agent has room for one STUN server, so the first that resolves is taken. Relays
            // are added one after another instead.
            if (stunSet) continue;
            g_object_set(agent, "stun-server", address.c_str(), "stun-server-port", guint{server.port}, nullptr);
            stunSet = true;
            continue;
        }
        const NiceRelayType type = server.kind == IceServer::Kind::turnUdp   ? NICE_RELAY_TYPE_TURN_UDP
                                   : server.kind == IceServer::Kind::turnTcp ? NICE_RELAY_TYPE_TURN_TCP
                                                                             : NICE_RELAY_TYPE_TURN_TLS;
        nice_agent_set_relay_info(agent, stream, 1, address.c_str(), server.port, server.username.c_str(),
                                  server.credential.c_str(), type);
    }
    g_signal_connect(agent, "new-candidate-full", G_CALLBACK(candidateFound), this);
    g_signal_connect(agent, "candidate-gathering-done", G_CALLBACK(gatheringDone), this);
    g_signal_connect(agent, "component-state-changed", G_CALLBACK(stateChanged), this);
    g_signal_connect(agent, "new-selected-pair-full", G_CALLBACK(pairSelected), this);
    // libnice reads the component's sockets through this attachment, its own connectivity checks
    // included, so it has to be there before gathering starts.
    nice_agent_attach_recv(agent, stream, 1, context, received, this);
    gchar* localUfrag = nullptr;
    gchar* localPassword = nullptr;
    // libnice hands over copies, which are taken into our strings and freed below.
    if (nice_agent_get_local_credentials(agent, stream, &localUfrag, &localPassword)) {
        ufrag = localUfrag;
        password = localPassword;
    }
    g_free(localUfrag);
    g_free(localPassword);
}

IceAgent::~IceAgent() {
    // The closing below iterates the context, so datagrams and signals are cut off first;
    // otherwise they would call into an object being destroyed.
    nice_agent_attach_recv(agent, stream, 1, context, nullptr, nullptr);
    g_signal_handlers_disconnect_by_data(agent, this);
    // The relays are told to free our allocations, for a moment at most.
    struct Closing {
        bool done = false;
        bool abandoned = false;  // the callback comes after we have gone on
    };
    // On the heap because the callback may come after this destructor has returned. Whichever of
    // the two finishes last deletes it.
    auto* closing = new Closing;
    nice_agent_close_async(
        agent,
        [](GObject*, GAsyncResult*, gpointer data) {
            auto* closed = static_cast<Closing*>(data);
            // The destructor has given up waiting, so nobody else will free this.
            if (closed->abandoned) delete closed;
            else closed->done = true;
        },
        closing);
    bool late = false;
    GSource* limit = g_timeout_source_new(closeLimitMilliseconds);
    g_source_set_callback(
        limit,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &late, nullptr);
    // The loop below blocks in each iteration, so without this source it could wait for as long as
    // a relay stays silent.
    g_source_attach(limit, context);
    while (!closing->done && !late) g_main_context_iteration(context, TRUE);
    // The source points at a local variable and must be gone before the destructor returns.
    g_source_destroy(limit);
    g_source_unref(limit);
    // If the time ran out, the callback still comes in a later iteration of the context and
    // deletes the record then.
    if (closing->done) delete closing;
    else closing->abandoned = true;
    g_object_unref(agent);
}

bool IceAgent::gather(std::string& whyNot) {
    // Only starts the gathering: candidates arrive through onCandidate() while the context is
    // iterated, and onGatheringDone() ends them.
    if (nice_agent_gather_candidates(agent, stream)) return true;
    whyNot = "This machine has no network address to play from.";
    return false;
}

void IceAgent::setRemoteCredentials(const std::string& remoteUfrag, const std::string& remotePassword) {
    nice_agent_set_remote_credentials(agent, stream, remoteUfrag.c_str(), remotePassword.c_str());
    // Set before the replay, or addRemoteCandidate() would put every line back in the queue.
    haveRemoteCredentials = true;
    for (const std::string& line : std::exchange(earlyCandidates, {})) addRemoteCandidate(line);
}

void IceAgent::addRemoteCandidate(const std::string& line) {
    // Takes the line with or without its "a=", since peers may send either, and gives libnice's
    // parser the full SDP form.
    const std::string sdp = line.starts_with("a=") ? line : "a=" + line;
    if (!haveRemoteCredentials) {
        // Candidates can overtake the description with their credentials, so up to 64 are held for
        // setRemoteCredentials(); more are dropped.
        if (earlyCandidates.size() < 64) earlyCandidates.push_back(sdp);
        return;
    }
    // Browsers may hide a local address behind an mDNS name ending in .local. Such candidates are
    // passed over, not looked up; the space in the pattern makes it match only at the end of the
    // address field.
    if (sdp.find(".local ") != std::string::npos) return;
    NiceCandidate* candidate = nice_agent_parse_remote_candidate_sdp(agent, stream, sdp.c_str());
    if (!candidate) return;
    GSList* list = g_slist_append(nullptr, candidate);
    // The agent copies what it takes from the list, so both the list and the candidate are freed
    // here.
    nice_agent_set_remote_candidates(agent, stream, 1, list);
    g_slist_free(list);
    nice_candidate_free(candidate);
}

void IceAgent::send(std::span<const std::uint8_t> bytes) {
    if (!connected) {
        // A browser's hello can come before our checks have settled a pair:
        // the answer waits for it.
        if (waiting.size() < 16) waiting.emplace_back(bytes.begin(), bytes.end());
        return;
    }
    // A datagram that can't be sent is dropped, as the network might drop it, and stays out of the
    // traffic count.
    if (nice_agent_send(agent, stream, 1, static_cast<guint>(bytes.size()), reinterpret_cast<const gchar*>(bytes.data())) <= 0) {
        return;
    }
    sent.bytes += bytes.size();
    sent.packets += 1;
}

std::string IceAgent::pathText() const { return path; }

void IceAgent::onCandidate(void* found) {
    gchar* sdp = nice_agent_generate_local_candidate_sdp(agent, static_cast<NiceCandidate*>(found));
    if (!sdp) return;
    std::string line = sdp;
    g_free(sdp);
    // Sent without the prefix, the form in which browsers exchange candidates;
    // addRemoteCandidate() puts it back on the other side.
    if (line.starts_with("a=")) line.erase(0, 2);
    events.candidate(line);
}

// An empty candidate tells the other side that no more will come.
void IceAgent::onGatheringDone() { events.candidate({}); }

void IceAgent::onState(unsigned state) {
    // Both states can be reported for one connection, CONNECTED and then READY; the flag lets only
    // the first through.
    if ((state == NICE_COMPONENT_STATE_CONNECTED || state == NICE_COMPONENT_STATE_READY) && !connected) {
        connected = true;
        // connected is already true, so send() passes these on instead of queueing them again.
        // They go ahead of anything that events.connected() sends.
        for (const std::vector<std::uint8_t>& bytes : std::exchange(waiting, {})) send(bytes);
        events.connected();
    } else if (state == NICE_COMPONENT_STATE_FAILED && !failedOnce) {
        failedOnce = true;
        // Later sends wait in the queue again instead of going to a dead pair.
        connected = false;
        events.failed();
    }
}

void IceAgent::onSelectedPair(void* localFound, void* remoteFound) {
    const auto* local = static_cast<const NiceCandidate*>(localFound);
    const auto* remote = static_cast<const NiceCandidate*>(remoteFound);
    // For a direct path the local candidate's own transport decides; a relayed one is judged anew
    // below.
    bool tcp = local->transport != NICE_CANDIDATE_TRANSPORT_UDP;
    if (local->type == NICE_CANDIDATE_TYPE_RELAYED) {
        // A relayed candidate's address is the relay's UDP side whichever
        // way we reach the relay; libnice ranks those it reaches over UDP
        // higher (type preference 30, else 20).
        tcp = (local->priority >> 24) != relayedOverUdpPreference;
        path = "through the relay at " + addressText(local->addr);
    } else if (remote->type == NICE_CANDIDATE_TYPE_RELAYED) {
        path = "through the other player's relay at " + addressText(remote->addr);
    } else {
        path = "directly to " + addressText(remote->addr);
        // Two host candidates mean that neither side needed an address seen from outside, as on
        // one network.
        if (local->type == NICE_CANDIDATE_TYPE_HOST && remote->type == NICE_CANDIDATE_TYPE_HOST) path += " (local)";
    }
    path += tcp ? " over TCP" : " over UDP";
    sent.ipv6 = nice_address_ip_version(&local->addr) == 6;
}

void IceAgent::onDatagram(const char* bytes, unsigned length) {
    // The span points into libnice's buffer, so the handler must copy anything it keeps past the
    // call.
    events.datagram({reinterpret_cast<const std::uint8_t*>(bytes), length});
}

}  // namespace platform::net
