/*
 * Keeps matching contexts, each a table of the consoles heard on one port, and takes pairs of
 * consoles through hello, join, accept and complete before blocks of data may pass between them.
 * The link calls matchingReceive for datagrams and matchingTick for timers, while the program
 * calls the sceNetAdhocMatching functions; all of them change the same state under one mutex. What
 * the program must hear about is collected as events under that lock and handed to its handlers
 * after the lock is released. A context must be initialised, created and started before it sends
 * or receives, and stopped before it can be deleted.
 */
#include "platform/net/adhoc_matching.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/adhoc_link.h"
#include "platform/net/adhocctl.h"

namespace platform::net {
namespace {

constexpr int kMaxContexts = 8;
// The consoles a context keeps track of at once: a hello from another is
// ignored until one of them leaves or times out, so that datagrams from
// ever new made-up consoles cannot grow the context's work or its events.
constexpr size_t kMaxKnownPeers = 32;

// The asking side goes kKnown, kAsked (SelectTarget sends a join), kPaired (accept received). The
// asked side goes kKnown, kWasAsked (join received), kAccepted (SelectTarget sends an accept),
// kPaired (complete received). A cancel from either side leads back to kKnown; a bye or a long
// silence removes the peer altogether.
enum class Relation { kKnown, kAsked, kWasAsked, kAccepted, kPaired };

struct Peer {
  Relation relation = Relation::kKnown;
  // Set by every datagram from the peer, whatever its kind, and compared with the keep-alive time
  // in tickContext.
  LinkClock::time_point lastHeard;
  // When a hello of this peer was last handed on.
  LinkClock::time_point lastHello;
  // Tells a peer whose hello was never handed on from one with a real lastHello, so the first
  // hello is not held back by a default time.
  bool helloSeen = false;
  // The block in flight, sent again until confirmed.
  bool sending = false;
  // Number of the block in flight; an acknowledgement with another number is ignored, so a late
  // one for an earlier block cannot confirm this one.
  uint32_t sendSequence = 0;
  std::vector<uint8_t> block;
  int retries = 0;
  LinkClock::time_point nextRetry;
  // The last block received, so that a repeat is confirmed but not handed on.
  bool received = false;
  // Means something only while `received` is true; the flag lets the first block through whatever
  // its number is.
  uint32_t receivedSequence = 0;
  // While asked: the join's option data, sent again until answered (a
  // join that reaches a peer before it has heard this one's hello is
  // dropped there).
  std::vector<uint8_t> joinOption;
  LinkClock::time_point nextJoin;
};

struct Context {
  int mode = 0;
  int maxPeers = 0;
  uint16_t port = 0;
  int receiveBufferSize = 0;
  // The intervals are in microseconds. They are held in 64 bits so that the keep-alive interval
  // times initCount, both up to 32 bits wide, cannot overflow.
  int64_t helloInterval = 0;
  int64_t keepAliveInterval = 0;
  // Used twice: as the number of keep-alive intervals a peer may stay silent, and as the number of
  // times an unconfirmed block is sent again.
  int initCount = 0;
  int64_t retransmitInterval = 0;
  SceNetAdhocMatchingHandler handler = nullptr;
  bool running = false;
  // The program's option data from Start, copied because each later hello carries it.
  std::vector<uint8_t> option;
  LinkClock::time_point nextHello;
  // Keyed by addressKey, so that walking the map visits the peers in the order of their MAC
  // addresses.
  std::map<uint64_t, Peer> peers;
};

// An event to hand over once the lock is released.
struct Event {
  // The handler, id and data are copies, so delivery does not touch the context, which another
  // thread may have stopped or deleted once the lock is gone.
  SceNetAdhocMatchingHandler handler;
  int id;
  int event;
  uint8_t address[6];
  std::vector<uint8_t> bytes;
};

// The mutex guards every other field here, and the contexts and peers below them. Pointers from
// findContext and findTarget hold only while it is locked.
struct Matching {
  std::mutex mutex;
  bool initialised = false;
  std::map<int, std::unique_ptr<Context>> contexts;
  int nextId = 1;
  // Shared by all contexts, so consecutive blocks to one peer may skip numbers; the receiver
  // compares for equality only and does not expect a run.
  uint32_t nextSequence = 1;
};

Matching& matching() {
  // Allocated once and never destroyed, so that a thread still running while the process exits
  // does not meet a destroyed mutex or map.
  static auto* instance = new Matching;
  return *instance;
}

// Packs the six bytes with the first one highest: 02:00:00:00:00:01 becomes 0x020000000001. Keys
// therefore sort as the addresses do, and keyAddress reverses this from the last byte back.
uint64_t addressKey(const uint8_t* address) {
  uint64_t key = 0;
  for (int i = 0; i < 6; ++i) key = key << 8 | address[i];
  return key;
}

void keyAddress(uint64_t key, uint8_t (&address)[6]) {
  for (int i = 5; i >= 0; --i, key >>= 8) address[i] = static_cast<uint8_t>(key);
}

void addEvent(std::vector<Event>& out, const Context& c, int id, int event, uint64_t peer,
              const uint8_t* bytes = nullptr, size_t size = 0) {
  // Without a handler the event is dropped, but the caller's change of state stands, so the
  // protocol runs on all the same.
  if (!c.handler) return;
  Event e{c.handler, id, event, {}, {}};
  keyAddress(peer, e.address);
  if (size > 0) e.bytes.assign(bytes, bytes + size);
  out.push_back(std::move(e));
}

// Call with the matching lock released: a handler may call the sceNetAdhocMatching functions,
// which take the same mutex, and that mutex is not recursive. The address and data pointers belong
// to the event, so a handler must copy what it wants to keep.
void deliver(std::vector<Event>& events) {
  for (Event& e : events) {
    e.handler(e.id, e.event, e.address, static_cast<int>(e.bytes.size()), e.bytes.empty() ? nullptr : e.bytes.data());
  }
}

// Sends one message of the context; false when the process has left its group.
bool sendMessage(const Context& c, WireKind kind, const uint8_t* to, const uint8_t* payload, size_t size,
                 uint32_t sequence = 0) {
  WireMessage message;
  char product[9];
  // Group and product are looked up for each message rather than stored at Start, so a message
  // carries the group the process is in now. Callers ignore a false result: their timers and
  // states go on as if the datagram had been lost.
  if (!adhocctlGroup(message.group, product)) return false;
  std::memcpy(message.product, product, sizeof product);
  message.kind = kind;
  message.port = c.port;
  linkOwnAddress(message.source);
  std::memcpy(message.destination, to, 6);
  message.sequence = sequence;
  message.payload = payload;
  message.payloadSize = static_cast<uint32_t>(size);
  linkSend(message);
  return true;
}

bool sendTo(const Context& c, WireKind kind, uint64_t peer, const uint8_t* payload = nullptr, size_t size = 0,
            uint32_t sequence = 0) {
  uint8_t to[6];
  keyAddress(peer, to);
  return sendMessage(c, kind, to, payload, size, sequence);
}

Context* findContext(Matching& m, int id) {
  auto it = m.contexts.find(id);
  return it == m.contexts.end() ? nullptr : it->second.get();
}

// The running context `id` and its known peer at `address` (matching lock
// held): 0, or the error that refuses the call.
int findTarget(Matching& m, int id, const unsigned char* address, Context*& context, Peer*& peer) {
  context = findContext(m, id);
  if (!context) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID;
  if (!context->running) return SCE_NET_ADHOC_MATCHING_ERROR_NOT_RUNNING;
  auto it = context->peers.find(addressKey(address));
  if (it == context->peers.end()) return SCE_NET_ADHOC_MATCHING_ERROR_UNKNOWN_TARGET;
  peer = &it->second;
  return 0;
}

int pairedCount(const Context& c) {
  int count = 0;
  for (const auto& entry : c.peers) count += entry.second.relation == Relation::kPaired;
  return count;
}

// One datagram for one running context. Matching lock held.
void receiveFor(Context& c, int id, const WireMessage& message, uint64_t from, std::vector<Event>& events) {
  auto known = c.peers.find(from);
  if (known == c.peers.end()) {
    // Only a hello makes a peer known; any other kind from an unknown console is dropped, and so
    // is a hello when the table is full.
    if (message.kind != WireKind::kHello || c.peers.size() >= kMaxKnownPeers) return;
    known = c.peers.emplace(from, Peer{}).first;
  }
  Peer& peer = known->second;
  const LinkClock::time_point now = linkNow();
  // Set before the kinds are told apart, so a datagram that is then ignored still counts as a sign
  // of life, and a new peer has a valid time before the next tick looks at it.
  peer.lastHeard = now;
  const uint8_t* payload = message.payload;
  const size_t size = message.payloadSize;
  switch (message.kind) {
    case WireKind::kHello:
      // A peer says hello once an interval; one that says it faster is
      // handed on at most twice an interval, so that it cannot crowd out
      // the events of an exchange.
      if (peer.relation != Relation::kKnown ||
          (peer.helloSeen && now - peer.lastHello < linkInterval(c.helloInterval) / 2))
        break;
      peer.helloSeen = true;
      peer.lastHello = now;
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_HELLO, from, payload, size);
      break;
    case WireKind::kJoin:
      // A join sent again is the same request.
      if (peer.relation != Relation::kKnown && peer.relation != Relation::kAsked) break;
      peer.relation = Relation::kWasAsked;
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_REQUEST, from, payload, size);
      break;
    case WireKind::kAccept:
      if (peer.relation != Relation::kAsked) break;
      peer.relation = Relation::kPaired;
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_ACCEPT, from, payload, size);
      // The complete moves the other side from kAccepted to kPaired. On this side the accept alone
      // is enough, so the program gets ACCEPT with the option data and then ESTABLISHED from one
      // datagram.
      sendTo(c, WireKind::kComplete, from);
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, from);
      break;
    case WireKind::kComplete:
      if (peer.relation != Relation::kAccepted) break;
      peer.relation = Relation::kPaired;
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, from);
      break;
    case WireKind::kCancel: {
      // One cancel datagram means different things by how far the exchange had come here: a
      // request withdrawn, our own join refused, or a pairing ended. Zero means there was nothing
      // to end, and the program is told nothing.
      int event = 0;
      switch (peer.relation) {
        case Relation::kWasAsked:
        case Relation::kAccepted:
          event = PSP_ADHOC_MATCHING_EVENT_CANCEL;
          break;
        case Relation::kAsked:
          event = PSP_ADHOC_MATCHING_EVENT_DENY;
          break;
        case Relation::kPaired:
          event = PSP_ADHOC_MATCHING_EVENT_LEAVE;
          break;
        case Relation::kKnown:
          break;
      }
      // The peer stays in the table, so its hellos are handed on again and it can be asked anew.
      // Clearing `sending` ends the resending of a block in flight without a DATA_TIMEOUT event.
      peer.relation = Relation::kKnown;
      peer.sending = false;
      if (event != 0) addEvent(events, c, id, event, from, payload, size);
      break;
    }
    case WireKind::kBye: {
      // Read before the erase, which destroys the peer and leaves both `peer` and `known` invalid.
      const bool paired = peer.relation == Relation::kPaired;
      c.peers.erase(known);
      addEvent(events, c, id, paired ? PSP_ADHOC_MATCHING_EVENT_BYE : PSP_ADHOC_MATCHING_EVENT_LEAVE, from);
      break;
    }
    case WireKind::kData:
      // A block larger than the receive buffer is not taken (nor confirmed).
      if (peer.relation != Relation::kPaired || size == 0 || size > static_cast<size_t>(c.receiveBufferSize)) break;
      // Confirmed before the check for a repeat: if the confirmation of block 7 was lost, block 7
      // comes again and must be confirmed again, or the sender would go on until it gave up. The
      // program still sees block 7 once.
      sendTo(c, WireKind::kDataAck, from, nullptr, 0, message.sequence);
      if (peer.received && peer.receivedSequence == message.sequence) break;
      peer.received = true;
      peer.receivedSequence = message.sequence;
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_DATA, from, payload, size);
      break;
    case WireKind::kDataAck:
      if (!peer.sending || peer.sendSequence != message.sequence) break;
      peer.sending = false;
      peer.block.clear();
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_DATA_ACK, from);
      break;
    case WireKind::kBeacon:
    // A frame mark carries nothing for a context, and matchingReceive has already dropped the
    // beacons.
    case WireKind::kFrameMark:
      break;
  }
}

// Runs the timers of one running context: the hello, then for each peer the silence limit, the
// join resend and the block resend. Matching lock held.
void tickContext(Context& c, int id, LinkClock::time_point now, std::vector<Event>& events) {
  if (now >= c.nextHello) {
    // Counted from now, not from the time that was due, so a late tick sends one hello instead of
    // a burst to catch up. Hellos go on after pairing, since they are what keeps an idle peer from
    // timing out.
    c.nextHello = now + linkInterval(c.helloInterval);
    sendMessage(c, WireKind::kHello, kWireBroadcast, c.option.data(), c.option.size());
  }
  // With a keep-alive interval of 1000000 and an initCount of 3, a peer is dropped after more than
  // 3 s of silence. The peer's hello interval must be shorter than this, or it would be lost
  // between two hellos.
  const LinkClock::duration silence = linkInterval(c.keepAliveInterval * c.initCount);
  for (auto it = c.peers.begin(); it != c.peers.end();) {
    Peer& peer = it->second;
    if (now - peer.lastHeard > silence) {
      addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_TIMEOUT, it->first);
      // The erase returns the next peer, so the increment at the end of the loop must be skipped.
      it = c.peers.erase(it);
      continue;
    }
    // A join has no retry limit: it is repeated until the relation changes or the peer is removed.
    if (peer.relation == Relation::kAsked && now >= peer.nextJoin) {
      peer.nextJoin = now + linkInterval(c.retransmitInterval);
      sendTo(c, WireKind::kJoin, it->first, peer.joinOption.data(), peer.joinOption.size());
    }
    if (peer.sending && now >= peer.nextRetry) {
      // With an initCount of 3 the block goes out four times, once from SendData and three times
      // from here; the fourth expiry gives DATA_TIMEOUT instead of another send. The pairing
      // itself stays.
      if (++peer.retries > c.initCount) {
        peer.sending = false;
        peer.block.clear();
        addEvent(events, c, id, PSP_ADHOC_MATCHING_EVENT_DATA_TIMEOUT, it->first);
      } else {
        peer.nextRetry = now + linkInterval(c.retransmitInterval);
        sendTo(c, WireKind::kData, it->first, peer.block.data(), peer.block.size(), peer.sendSequence);
      }
    }
    ++it;
  }
}

// Says bye and forgets the peers. Matching lock held.
void stopContext(Context& c) {
  if (!c.running) return;
  // Broadcast, so it also reaches consoles that know this one but are not in its own table. The
  // program's own handler gets no event for the peers forgotten here.
  sendMessage(c, WireKind::kBye, kWireBroadcast, nullptr, 0);
  c.peers.clear();
  c.running = false;
}

bool validOption(int length, const void* option) {
  // A null option is accepted only with length 0.
  return length >= 0 && static_cast<size_t>(length) <= kWireMaxOption && (length == 0 || option);
}

}  // namespace

// Passes a datagram on only if it comes from the same group and product, is addressed to this
// console or to all, and was not sent by this console itself.
void matchingReceive(const WireMessage& message) {
  if (message.kind == WireKind::kBeacon) return;
  char group[8];
  char product[9];
  if (!adhocctlGroup(group, product)) return;
  if (std::memcmp(group, message.group, 8) != 0 || std::memcmp(product, message.product, 9) != 0) return;
  uint8_t own[6];
  linkOwnAddress(own);
  if (std::memcmp(message.destination, own, 6) != 0 && std::memcmp(message.destination, kWireBroadcast, 6) != 0) return;
  if (std::memcmp(message.source, own, 6) == 0) return;
  std::vector<Event> events;
  {
    Matching& m = matching();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (auto& entry : m.contexts) {
      Context& c = *entry.second;
      // Create refuses a port already in use, so at most one context takes the datagram.
      if (c.running && c.port == message.port) receiveFor(c, entry.first, message, addressKey(message.source), events);
    }
  }
  deliver(events);
}

void matchingTick(LinkClock::time_point now) {
  std::vector<Event> events;
  {
    Matching& m = matching();
    std::lock_guard<std::mutex> lock(m.mutex);
    for (auto& entry : m.contexts) {
      if (entry.second->running) tickContext(*entry.second, entry.first, now, events);
    }
  }
  deliver(events);
}

}  // namespace platform::net

namespace net = platform::net;

int sceNetAdhocMatchingInit(int) {
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (m.initialised) return SCE_NET_ADHOC_MATCHING_ERROR_ALREADY_INITIALIZED;
  m.initialised = true;
  return 0;
}

int sceNetAdhocMatchingTerm() {
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.initialised) return SCE_NET_ADHOC_MATCHING_ERROR_NOT_INITIALIZED;
  // Running contexts are stopped first, so that their peers get a bye rather than having to wait
  // for a time-out.
  for (auto& entry : m.contexts) net::stopContext(*entry.second);
  m.contexts.clear();
  m.initialised = false;
  return 0;
}

int sceNetAdhocMatchingCreate(int mode, int maxPeers, unsigned short port, int receiveBufferSize,
                              unsigned int helloInterval, unsigned int keepAliveInterval, int initCount,
                              unsigned int retransmitInterval, SceNetAdhocMatchingHandler handler) {
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.initialised) return SCE_NET_ADHOC_MATCHING_ERROR_NOT_INITIALIZED;
  if (mode < PSP_ADHOC_MATCHING_MODE_HOST || mode > PSP_ADHOC_MATCHING_MODE_PTP) {
    return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_MODE;
  }
  // The limit counts this console too, so a host or PTP context needs at least 2, while a client
  // may give 0 or 1.
  if (maxPeers < 0 || maxPeers > 16 || (mode != PSP_ADHOC_MATCHING_MODE_CLIENT && maxPeers < 2)) {
    return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_MAXNUM;
  }
  if (receiveBufferSize <= 0 || static_cast<size_t>(receiveBufferSize) > net::kWireMaxData) {
    return SCE_NET_ADHOC_MATCHING_ERROR_RXBUF_TOO_SHORT;
  }
  if (port == 0 || initCount <= 0 || helloInterval == 0 || keepAliveInterval == 0 || retransmitInterval == 0) {
    return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ARG;
  }
  if (m.contexts.size() >= static_cast<size_t>(net::kMaxContexts)) return SCE_NET_ADHOC_MATCHING_ERROR_NO_SPACE;
  // Ports must be unique within the process because matchingReceive finds the context by port
  // alone.
  for (const auto& entry : m.contexts) {
    if (entry.second->port == port) return SCE_NET_ADHOC_MATCHING_ERROR_ID_NOT_AVAIL;
  }
  auto c = std::make_unique<net::Context>();
  c->mode = mode;
  c->maxPeers = maxPeers;
  c->port = port;
  c->receiveBufferSize = receiveBufferSize;
  c->helloInterval = helloInterval;
  c->keepAliveInterval = keepAliveInterval;
  c->initCount = initCount;
  c->retransmitInterval = retransmitInterval;
  c->handler = handler;
  // Ids count up from 1 and are not given out again after a Delete, nor after Term and a new Init.
  const int id = m.nextId++;
  m.contexts.emplace(id, std::move(c));
  return id;
}

// The four unnamed arguments are ignored. Peers of an earlier run are forgotten, and the first
// hello goes out at the next tick, since nextHello is set to the present.
int sceNetAdhocMatchingStart(int id, int, int, int, int, int optionLength, void* option) {
  if (!net::validOption(optionLength, option)) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_OPTLEN;
  char group[8];
  char product[9];
  if (!net::adhocctlGroup(group, product)) return SCE_NET_ADHOC_MATCHING_ERROR_NOT_CONNECTED;
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = net::findContext(m, id);
  if (!c) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID;
  if (c->running) return SCE_NET_ADHOC_MATCHING_ERROR_IS_RUNNING;
  const auto* bytes = static_cast<const uint8_t*>(option);
  c->option.assign(bytes, bytes + optionLength);
  c->peers.clear();
  c->nextHello = net::linkNow();
  c->running = true;
  return 0;
}

// Stopping a context that is not running also succeeds, and sends nothing.
int sceNetAdhocMatchingStop(int id) {
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = net::findContext(m, id);
  if (!c) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID;
  net::stopContext(*c);
  return 0;
}

int sceNetAdhocMatchingDelete(int id) {
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = net::findContext(m, id);
  if (!c) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID;
  if (c->running) return SCE_NET_ADHOC_MATCHING_ERROR_IS_RUNNING;
  m.contexts.erase(id);
  return 0;
}

// Serves both sides of the exchange: it asks a peer that is merely known and accepts one that has
// asked. In any other relation the call is refused with TARGET_NOT_READY.
int sceNetAdhocMatchingSelectTarget(int id, unsigned char* address, int optionLength, void* option) {
  if (!address) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ARG;
  if (!net::validOption(optionLength, option)) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_OPTLEN;
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = nullptr;
  net::Peer* target = nullptr;
  if (const int refused = net::findTarget(m, id, address, c, target)) return refused;
  const uint64_t key = net::addressKey(address);
  const auto* bytes = static_cast<const uint8_t*>(option);
  net::Peer& peer = *target;
  if (peer.relation == net::Relation::kKnown) {
    // The 1 is this console itself: with a maxPeers of 4, a third peer may be asked while two are
    // paired (2 + 1 < 4), but with three paired the call is refused (3 + 1 >= 4).
    if (net::pairedCount(*c) + 1 >= c->maxPeers && c->mode != PSP_ADHOC_MATCHING_MODE_CLIENT) {
      return SCE_NET_ADHOC_MATCHING_ERROR_EXCEED_MAXNUM;
    }
    peer.relation = net::Relation::kAsked;
    peer.joinOption.assign(bytes, bytes + optionLength);
    // The first join is sent right here, so the tick is to repeat it only after a full interval.
    peer.nextJoin = net::linkNow() + net::linkInterval(c->retransmitInterval);
    net::sendTo(*c, net::WireKind::kJoin, key, bytes, static_cast<size_t>(optionLength));
    return 0;
  }
  if (peer.relation == net::Relation::kWasAsked) {
    peer.relation = net::Relation::kAccepted;
    net::sendTo(*c, net::WireKind::kAccept, key, bytes, static_cast<size_t>(optionLength));
    return 0;
  }
  return SCE_NET_ADHOC_MATCHING_ERROR_TARGET_NOT_READY;
}

int sceNetAdhocMatchingCancelTargetWithOpt(int id, unsigned char* address, int optionLength, void* option) {
  if (!address) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ARG;
  if (!net::validOption(optionLength, option)) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_OPTLEN;
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = nullptr;
  net::Peer* peer = nullptr;
  if (const int refused = net::findTarget(m, id, address, c, peer)) return refused;
  // Nothing is under way with this peer, so the call succeeds without sending a cancel.
  if (peer->relation == net::Relation::kKnown) return 0;
  peer->relation = net::Relation::kKnown;
  peer->sending = false;
  // The other console works out from its own relation whether this is a cancel, a denial or a
  // leave.
  net::sendTo(*c, net::WireKind::kCancel, net::addressKey(address), static_cast<const uint8_t*>(option),
              static_cast<size_t>(optionLength));
  return 0;
}

int sceNetAdhocMatchingCancelTarget(int id, unsigned char* address) {
  return sceNetAdhocMatchingCancelTargetWithOpt(id, address, 0, nullptr);
}

int sceNetAdhocMatchingSendData(int id, unsigned char* address, int dataLength, void* data) {
  if (!address || !data) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ARG;
  auto& m = net::matching();
  std::lock_guard<std::mutex> lock(m.mutex);
  net::Context* c = net::findContext(m, id);
  if (!c) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID;
  if (!c->running) return SCE_NET_ADHOC_MATCHING_ERROR_NOT_RUNNING;
  // The limit is this context's own receive buffer; a peer with a smaller one does not confirm the
  // block, and the send ends in DATA_TIMEOUT.
  if (dataLength <= 0 || dataLength > c->receiveBufferSize) return SCE_NET_ADHOC_MATCHING_ERROR_INVALID_DATALEN;
  const uint64_t key = net::addressKey(address);
  auto it = c->peers.find(key);
  // Looked up here rather than through findTarget, because an unknown peer and an unpaired one
  // give the same error.
  if (it == c->peers.end() || it->second.relation != net::Relation::kPaired) {
    return SCE_NET_ADHOC_MATCHING_ERROR_NOT_ESTABLISHED;
  }
  net::Peer& peer = it->second;
  // One block per peer is in flight at a time; the program may send the next after DATA_ACK or
  // DATA_TIMEOUT.
  if (peer.sending) return SCE_NET_ADHOC_MATCHING_ERROR_DATA_BUSY;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Copied because tickContext may send the block again long after the caller's buffer is gone.
  peer.block.assign(bytes, bytes + dataLength);
  peer.sending = true;
  peer.sendSequence = m.nextSequence++;
  peer.retries = 0;
  peer.nextRetry = net::linkNow() + net::linkInterval(c->retransmitInterval);
  net::sendTo(*c, net::WireKind::kData, key, peer.block.data(), peer.block.size(), peer.sendSequence);
  return 0;
}
