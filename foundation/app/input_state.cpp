// The input-state table and the two key queues that every subsystem reads.
#include <algorithm>

#include "foundation/app/input.h"
#include "foundation/app/input_state.h"

namespace {

int32_t inputStates[INPUT_CODE_COUNT];
int32_t pressedQueue[cOrlen_INPUT::KEY_QUEUE_SIZE] = {-1, -1, -1, -1, -1};
int32_t releasedQueue[cOrlen_INPUT::KEY_QUEUE_SIZE] = {-1, -1, -1, -1, -1};

bool QueueHolds(const int32_t* queue, int key) {
    return std::find(queue, queue + cOrlen_INPUT::KEY_QUEUE_SIZE, key) != queue + cOrlen_INPUT::KEY_QUEUE_SIZE;
}

void QueuePush(int32_t* queue, int key) {
    int32_t* freeSlot = std::find(queue, queue + cOrlen_INPUT::KEY_QUEUE_SIZE, -1);
    if (freeSlot != queue + cOrlen_INPUT::KEY_QUEUE_SIZE) {
        *freeSlot = key;
    }
}

void QueueConsume(int32_t* queue, int key) {
    int32_t* slot = std::find(queue, queue + cOrlen_INPUT::KEY_QUEUE_SIZE, key);
    if (slot != queue + cOrlen_INPUT::KEY_QUEUE_SIZE) {
        *slot = -1;
    }
}

}  // namespace

int32_t* InputStateTable() { return inputStates; }

void ClearKeyQueues() {
    std::fill(pressedQueue, pressedQueue + cOrlen_INPUT::KEY_QUEUE_SIZE, -1);
    std::fill(releasedQueue, releasedQueue + cOrlen_INPUT::KEY_QUEUE_SIZE, -1);
}

int32_t cOrlen_INPUT::GetState(int code) {
    if (code < 0 || code >= INPUT_CODE_COUNT) {
        return 0;
    }
    return inputStates[code];
}

bool cOrlen_INPUT::WasKeyPressed(int key) { return QueueHolds(pressedQueue, key); }

bool cOrlen_INPUT::WasKeyReleased(int key) { return QueueHolds(releasedQueue, key); }

int32_t cOrlen_INPUT::GetPressedKey() {
    for (int32_t key : pressedQueue) {
        if (key != -1) {
            return key;
        }
    }
    return -1;
}

void cOrlen_INPUT::ConsumePressedKey(int key) { QueueConsume(pressedQueue, key); }

void cOrlen_INPUT::ConsumeReleasedKey(int key) { QueueConsume(releasedQueue, key); }

void cOrlen_INPUT::PushPressedKey(int key) { QueuePush(pressedQueue, key); }

void cOrlen_INPUT::PushReleasedKey(int key) { QueuePush(releasedQueue, key); }
