/*
 * Checks that a mailbox hands out messages in sending order across threads, and that empty,
 * deleted and timed-out boxes each answer with their own error.
 */
#include "platform/kernel/mbx.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/errors.h"

namespace {

// The header comes first, so the packet's address is also the message's and can be cast back.
struct Message {
  SceKernelMsgPacket header;
  int value;
};

TEST(MailboxTest, MessagesArriveInOrderFromAnyThread) {
  const SceUID box = sceKernelCreateMbx("box", 0, nullptr);
  ASSERT_GT(box, 0);
  Message first{{}, 1};
  Message second{{}, 2};
  void* taken = nullptr;
  EXPECT_EQ(sceKernelPollMbx(box, &taken), SCE_KERNEL_ERROR_MBOX_NOMSG);
  std::thread sender([&] {
    sceKernelSendMbx(box, &first);
    sceKernelSendMbx(box, &second);
  });
  ASSERT_EQ(sceKernelReceiveMbx(box, &taken, nullptr), 0);
  EXPECT_EQ(static_cast<Message*>(taken)->value, 1);
  sender.join();
  // The sender has been joined, so the second message is surely there and a poll is enough.
  ASSERT_EQ(sceKernelPollMbx(box, &taken), 0);
  EXPECT_EQ(static_cast<Message*>(taken)->value, 2);
  EXPECT_EQ(sceKernelSendMbx(box, nullptr), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceKernelDeleteMbx(box), 0);
  EXPECT_EQ(sceKernelSendMbx(box, &first), SCE_KERNEL_ERROR_UNKNOWN_MBXID);
  EXPECT_EQ(sceKernelPollMbx(box, &taken), SCE_KERNEL_ERROR_UNKNOWN_MBXID);
}

TEST(MailboxTest, AReceiveTimesOut) {
  const SceUID box = sceKernelCreateMbx("box", 0, nullptr);
  // In microseconds, so 1 ms.
  SceUInt timeout = 1000;
  void* taken = nullptr;
  EXPECT_EQ(sceKernelReceiveMbx(box, &taken, &timeout), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  sceKernelDeleteMbx(box);
}

}  // namespace
