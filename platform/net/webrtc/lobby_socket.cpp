// The lobby's WebSocket through libsoup, its JSON through json-glib.
#include "platform/net/webrtc/lobby_socket.h"

#include <json-glib/json-glib.h>
#include <libsoup/soup.h>

namespace platform::net {

namespace {

// Counts entries of "iceServers", not URLs: entries past the eighth are ignored, but one entry
// with three usable URLs still adds three servers.
constexpr std::size_t serverLimit = 8;

// What a connect still under way calls back: its socket, if that still is.
struct PendingConnect {
    // Set to null by ~LobbySocket when a connect outlives it; the callback that receives the
    // struct deletes it.
    LobbySocket* socket;
};

// The type is checked because json_node_get_string gives null for a value that is not a string,
// and a std::string must not be built from null. A missing member, a number and "" all come back
// as the empty string.
std::string stringMember(JsonObject* object, const char* name) {
    JsonNode* node = json_object_get_member(object, name);
    if (!node || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING) return {};
    return json_node_get_string(node);
}

// "urls" may be one string or an array of them; each URL becomes its own IceServer with the
// entry's user name and credential. One that readIceUrl turns down, or an element that is not a
// string, is skipped without losing the rest.
void addServers(JsonNode* urls, const std::string& username, const std::string& credential, IceSettings& settings) {
    const auto add = [&](const std::string& url) {
        IceServer server;
        if (!readIceUrl(url, server)) return;
        server.username = username;
        server.credential = credential;
        settings.servers.push_back(server);
    };
    if (JSON_NODE_HOLDS_VALUE(urls) && json_node_get_value_type(urls) == G_TYPE_STRING) {
        add(json_node_get_string(urls));
    } else if (JSON_NODE_HOLDS_ARRAY(urls)) {
        JsonArray* list = json_node_get_array(urls);
        for (guint i = 0; i < json_array_get_length(list); ++i) {
            JsonNode* url = json_array_get_element(list, i);
            if (JSON_NODE_HOLDS_VALUE(url) && json_node_get_value_type(url) == G_TYPE_STRING) add(json_node_get_string(url));
        }
    }
}

IceSettings iceSettingsOf(JsonObject* ice) {
    IceSettings settings;
    // Read before the server list, so the relay-only policy holds even when the list is missing.
    settings.relayOnly = stringMember(ice, "iceTransportPolicy") == "relay";
    JsonNode* servers = json_object_get_member(ice, "iceServers");
    if (!servers || !JSON_NODE_HOLDS_ARRAY(servers)) return settings;
    JsonArray* list = json_node_get_array(servers);
    for (guint i = 0; i < json_array_get_length(list) && i < serverLimit; ++i) {
        JsonNode* server = json_array_get_element(list, i);
        if (!JSON_NODE_HOLDS_OBJECT(server)) continue;
        JsonObject* fields = json_node_get_object(server);
        JsonNode* urls = json_object_get_member(fields, "urls");
        if (urls) addServers(urls, stringMember(fields, "username"), stringMember(fields, "credential"), settings);
    }
    return settings;
}

void heardFrame(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self) {
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    gsize length = 0;
    // GBytes data carries no terminating zero, so the string is built with its length.
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &length));
    static_cast<LobbySocket*>(self)->onMessage(std::string(bytes, length));
}

void socketClosed(SoupWebsocketConnection*, gpointer self) { static_cast<LobbySocket*>(self)->onClosed(); }

// Runs for a cancelled connect too, and owns `pending`. If the LobbySocket is gone but the
// connection did open, the reference that finish returned has no other holder and is dropped here.
void connectDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<PendingConnect*>(data);
    GError* error = nullptr;
    SoupWebsocketConnection* opened = soup_session_websocket_connect_finish(SOUP_SESSION(source), result, &error);
    if (pending->socket) {
        pending->socket->onConnected(opened, error ? error->message : "");
    } else if (opened) {
        g_object_unref(opened);
    }
    if (error) g_error_free(error);
    delete pending;
}

void addMember(JsonBuilder* builder, const char* name, const std::string& value) {
    json_builder_set_member_name(builder, name);
    json_builder_add_string_value(builder, value.c_str());
}

// One JSON object's text, its members added by `fill`.
template <typename Fill>
std::string jsonObject(const Fill& fill) {
    JsonBuilder* builder = json_builder_new();
    json_builder_begin_object(builder);
    fill(builder);
    json_builder_end_object(builder);
    JsonNode* root = json_builder_get_root(builder);
    gchar* text = json_to_string(root, FALSE);
    std::string made = text;
    g_free(text);
    json_node_unref(root);
    g_object_unref(builder);
    return made;
}

}  // namespace

std::optional<LobbyMessage> readLobbyMessage(const std::string& text) {
    JsonParser* parser = json_parser_new();
    std::optional<LobbyMessage> read;
    if (json_parser_load_from_data(parser, text.c_str(), static_cast<gssize>(text.size()), nullptr)) {
        JsonNode* root = json_parser_get_root(parser);
        if (root && JSON_NODE_HOLDS_OBJECT(root)) {
            // The root and its strings belong to the parser, so the fields are copied out before
            // it is released. An absent member leaves its field empty, but an object without a
            // "type" counts as no message at all.
            JsonObject* object = json_node_get_object(root);
            LobbyMessage message;
            message.type = stringMember(object, "type");
            message.room = stringMember(object, "room");
            message.sdp = stringMember(object, "sdp");
            message.candidate = stringMember(object, "candidate");
            message.reason = stringMember(object, "reason");
            JsonNode* ice = json_object_get_member(object, "ice");
            if (ice && JSON_NODE_HOLDS_OBJECT(ice)) message.ice = iceSettingsOf(json_node_get_object(ice));
            if (!message.type.empty()) read = std::move(message);
        }
    }
    g_object_unref(parser);
    return read;
}

LobbySocket::LobbySocket(const std::string& url, Events handlers)
    : events(std::move(handlers)), session(soup_session_new_with_options("timeout", 10u, nullptr)),
      cancel(g_cancellable_new()) {
    SoupMessage* request = soup_message_new("GET", url.c_str());
    if (!request) {
        // Said once the caller iterates, as any other failure to connect.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* pending = static_cast<PendingConnect*>(data);
                if (pending->socket) pending->socket->onConnected(nullptr, "not a lobby's address");
                delete pending;
                return G_SOURCE_REMOVE;
            },
            new PendingConnect{this}, nullptr);
        return;
    }
    auto* pending = new PendingConnect{this};
    // Remembered so that the destructor can clear the struct's `socket` while the connect is under
    // way.
    pendingConnect = pending;
    soup_session_websocket_connect_async(session, request, nullptr, nullptr, G_PRIORITY_DEFAULT,
                                         static_cast<GCancellable*>(cancel), connectDone, pending);
    g_object_unref(request);
}

LobbySocket::~LobbySocket() {
    // The connect's callback runs in a later iteration of the loop, even when cancelled, and must
    // find `socket` null by then. Further down, the signal handlers go before the close, so that
    // "closed" is not reported to an object being destroyed.
    if (pendingConnect) static_cast<PendingConnect*>(pendingConnect)->socket = nullptr;
    g_cancellable_cancel(static_cast<GCancellable*>(cancel));
    if (connection) {
        g_signal_handlers_disconnect_by_data(connection, this);
        if (soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN) {
            soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
        }
        g_object_unref(connection);
    }
    g_object_unref(cancel);
    g_object_unref(session);
}

void LobbySocket::onConnected(SoupWebsocketConnection* opened, const std::string& error) {
    // The connect is over and connectDone is about to delete the struct, so the destructor must no
    // longer write to it.
    pendingConnect = nullptr;
    if (!opened) {
        events.closed(error);
        return;
    }
    // Takes over the reference that finish returned. It is stored before opened() is raised
    // because LobbyChannel sends its first message from that handler, and sendText drops text
    // while there is no connection.
    connection = opened;
    g_signal_connect(connection, "message", G_CALLBACK(heardFrame), this);
    g_signal_connect(connection, "closed", G_CALLBACK(socketClosed), this);
    events.opened();
}

void LobbySocket::onMessage(const std::string& text) const {
    if (const std::optional<LobbyMessage> message = readLobbyMessage(text)) events.message(*message);
}

void LobbySocket::onClosed() {
    // The connection is released and cleared before closed() is raised, so isOpen() is already
    // false in the handler. GObject holds its own reference while a signal is emitted, so the
    // unref does not free the connection under its caller.
    g_signal_handlers_disconnect_by_data(connection, this);
    g_object_unref(connection);
    connection = nullptr;
    events.closed("the lobby closed the connection");
}

void LobbySocket::send(const std::string& type, std::initializer_list<std::pair<const char*, std::string>> fields) {
    sendText(jsonObject([&](JsonBuilder* builder) {
        addMember(builder, "type", type);
        for (const auto& [name, value] : fields) {
            // "version" is the one field written as a JSON number: a value of "3" goes out as
            // "version":3. std::stoi throws on text that does not begin with a number, so callers
            // must pass digits.
            if (std::string(name) != "version") {
                addMember(builder, name, value);
                continue;
            }
            json_builder_set_member_name(builder, name);
            json_builder_add_int_value(builder, std::stoi(value));
        }
    }));
}

// An empty candidate is sent, not swallowed:
// {"type":"candidate","candidate":"","sdpMid":null,"sdpMLineIndex":null}.
void LobbySocket::sendCandidate(const std::string& candidate) {
    sendText(jsonObject([&](JsonBuilder* builder) {
        addMember(builder, "type", "candidate");
        addMember(builder, "candidate", candidate);
        // The one section is the first: its id "0", as a browser names it;
        // no more candidates: no section.
        json_builder_set_member_name(builder, "sdpMid");
        if (candidate.empty()) json_builder_add_null_value(builder);
        else json_builder_add_string_value(builder, "0");
        json_builder_set_member_name(builder, "sdpMLineIndex");
        if (candidate.empty()) json_builder_add_null_value(builder);
        else json_builder_add_int_value(builder, 0);
    }));
}

void LobbySocket::sendText(const std::string& text) {
    // The state is checked as well as the pointer: while a close is under way the connection is
    // still held and isOpen() still says true. Text that cannot go out is dropped without telling
    // the caller.
    if (connection && soup_websocket_connection_get_state(connection) == SOUP_WEBSOCKET_STATE_OPEN) {
        soup_websocket_connection_send_text(connection, text.c_str());
    }
}

}  // namespace platform::net
