// The ad-hoc matching service on the loopback link (adhoc_link.h): a
// context advertises itself with hellos carrying its option data, pairs
// with one peer through join, accept and complete messages, and sends
// blocks of data that the receiver confirms; unconfirmed blocks are sent
// again, and a peer not heard for the keep-alive time is timed out.
// Events reach the context's handler on the link's thread. A context keeps
// track of at most 32 peers at once (a hello from another is ignored), and
// hands on a peer's hellos at most twice a hello interval: no flood of
// datagrams crowds out the events of an exchange.
//
// Pairing, as each side sees it (the same in every mode):
//   requester: select target → join sent; accept received → events 6 then
//              7, complete sent; paired.
//   receiver:  join received → event 2; select target → accept sent;
//              complete received → event 7; paired.
//   a cancel received: event 5 from a peer that asked (or that we
//   accepted), 4 from a peer that we asked, 3 from a paired peer.
//   a stop sends bye: event 10 from a paired peer, 3 from another.
#pragma once

#include "platform/psptypes.h"

// Context modes.
enum : int {
  PSP_ADHOC_MATCHING_MODE_HOST = 1,
  PSP_ADHOC_MATCHING_MODE_CLIENT = 2,
  PSP_ADHOC_MATCHING_MODE_PTP = 3,
};

// Events handed to a context's handler.
enum : int {
  PSP_ADHOC_MATCHING_EVENT_HELLO = 1,
  PSP_ADHOC_MATCHING_EVENT_REQUEST = 2,
  PSP_ADHOC_MATCHING_EVENT_LEAVE = 3,
  PSP_ADHOC_MATCHING_EVENT_DENY = 4,
  PSP_ADHOC_MATCHING_EVENT_CANCEL = 5,
  PSP_ADHOC_MATCHING_EVENT_ACCEPT = 6,
  PSP_ADHOC_MATCHING_EVENT_ESTABLISHED = 7,
  PSP_ADHOC_MATCHING_EVENT_TIMEOUT = 8,
  PSP_ADHOC_MATCHING_EVENT_ERROR = 9,
  PSP_ADHOC_MATCHING_EVENT_BYE = 10,
  PSP_ADHOC_MATCHING_EVENT_DATA = 11,
  PSP_ADHOC_MATCHING_EVENT_DATA_ACK = 12,
  PSP_ADHOC_MATCHING_EVENT_DATA_TIMEOUT = 13,
};

// Errors; negative as 32-bit signed values.
enum : int32_t {
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_MODE = static_cast<int32_t>(0x80410801),
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_MAXNUM = static_cast<int32_t>(0x80410803),
  SCE_NET_ADHOC_MATCHING_ERROR_RXBUF_TOO_SHORT = static_cast<int32_t>(0x80410804),
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_OPTLEN = static_cast<int32_t>(0x80410805),
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ARG = static_cast<int32_t>(0x80410806),
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_ID = static_cast<int32_t>(0x80410807),
  SCE_NET_ADHOC_MATCHING_ERROR_ID_NOT_AVAIL = static_cast<int32_t>(0x80410808),
  SCE_NET_ADHOC_MATCHING_ERROR_NO_SPACE = static_cast<int32_t>(0x80410809),
  SCE_NET_ADHOC_MATCHING_ERROR_IS_RUNNING = static_cast<int32_t>(0x8041080A),
  SCE_NET_ADHOC_MATCHING_ERROR_NOT_RUNNING = static_cast<int32_t>(0x8041080B),
  SCE_NET_ADHOC_MATCHING_ERROR_UNKNOWN_TARGET = static_cast<int32_t>(0x8041080C),
  SCE_NET_ADHOC_MATCHING_ERROR_TARGET_NOT_READY = static_cast<int32_t>(0x8041080D),
  SCE_NET_ADHOC_MATCHING_ERROR_EXCEED_MAXNUM = static_cast<int32_t>(0x8041080E),
  SCE_NET_ADHOC_MATCHING_ERROR_NOT_ESTABLISHED = static_cast<int32_t>(0x80410810),
  SCE_NET_ADHOC_MATCHING_ERROR_DATA_BUSY = static_cast<int32_t>(0x80410812),
  SCE_NET_ADHOC_MATCHING_ERROR_INVALID_DATALEN = static_cast<int32_t>(0x80410814),
  SCE_NET_ADHOC_MATCHING_ERROR_NOT_INITIALIZED = static_cast<int32_t>(0x80410818),
  SCE_NET_ADHOC_MATCHING_ERROR_ALREADY_INITIALIZED = static_cast<int32_t>(0x80410819),
  // Matching needs a joined group (adhocctl.h).
  SCE_NET_ADHOC_MATCHING_ERROR_NOT_CONNECTED = static_cast<int32_t>(0x8041081A),
};

// `address`: the peer's 6 bytes; `option`: `optionLength` bytes (the
// option data of a hello, join or accept; the 4 bytes of a cancel; the
// data of a data event), valid during the call only.
using SceNetAdhocMatchingHandler = void (*)(int id, int event, unsigned char* address, int optionLength, void* option);

int sceNetAdhocMatchingInit(int poolSize);
// Stops and deletes every context.
int sceNetAdhocMatchingTerm();
// The new context's id (> 0), or an error. Times are in microseconds;
// `initCount` keep-alive times without a message time a peer out, and as
// many retransmissions a block of data.
int sceNetAdhocMatchingCreate(int mode, int maxPeers, unsigned short port, int receiveBufferSize,
                              unsigned int helloInterval, unsigned int keepAliveInterval, int initCount,
                              unsigned int retransmitInterval, SceNetAdhocMatchingHandler handler);
// Starts advertising `optionLength` bytes (at most 1024) of option data.
// The control service must be connected to a group.
int sceNetAdhocMatchingStart(int id, int eventPriority, int eventStack, int inputPriority, int inputStack,
                             int optionLength, void* option);
// Says bye to the peers and forgets them.
int sceNetAdhocMatchingStop(int id);
int sceNetAdhocMatchingDelete(int id);
// Asks a peer heard from (join), or accepts one that asked.
int sceNetAdhocMatchingSelectTarget(int id, unsigned char* address, int optionLength, void* option);
// Withdraws, refuses or leaves; nothing to do for a peer in no exchange.
int sceNetAdhocMatchingCancelTargetWithOpt(int id, unsigned char* address, int optionLength, void* option);
int sceNetAdhocMatchingCancelTarget(int id, unsigned char* address);
// Sends a block (1 to the receive-buffer size bytes) to a paired peer; one
// block at a time (SCE_NET_ADHOC_MATCHING_ERROR_DATA_BUSY until event 12).
int sceNetAdhocMatchingSendData(int id, unsigned char* address, int dataLength, void* data);
