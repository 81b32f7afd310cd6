#pragma once
#include <cstdint>

// One element of cLomar_LIST. The list owns the node, never what data points to.
struct sLomar_LIST_NODE {
    sLomar_LIST_NODE* next;
    sLomar_LIST_NODE* previous;
    int32_t key;
    void* data;
};

// Doubly linked list of (key, data) pairs in insertion order, with a cursor for walking:
// First(), then GetCurrent() for each node while Next() returns true. Keys need not be unique.
class cLomar_LIST {
public:
    cLomar_LIST() = default;
    ~cLomar_LIST();
    cLomar_LIST(const cLomar_LIST&) = delete;
    cLomar_LIST& operator=(const cLomar_LIST&) = delete;

    // Appends after the last node (atEnd) or makes the node the head; the cursor stays.
    // False only when no memory can be had for the node.
    bool Add(int32_t key, void* data, bool atEnd);
    void RemoveAll();

    // First node from the head with that key or data pointer; null when none.
    sLomar_LIST_NODE* FindKey(int32_t key) const;
    sLomar_LIST_NODE* FindData(const void* data) const;
    void* GetByKey(int32_t key) const;  // data of FindKey, or null

    // Unlinks and frees the node. A cursor on it moves to its successor, else its predecessor.
    void RemoveNode(sLomar_LIST_NODE* node);
    bool Remove(const void* data);  // false when no node holds data
    // Removes the cursor's node; the cursor moves to the node that followed (null after the last).
    // False when the cursor is null.
    bool RemoveCurrent();

    bool First();  // false when the list is empty
    bool Last();   // false when the list is empty
    bool Next();   // false at the last node; the cursor then stays
    bool Prev();   // false at the head; the cursor then stays

    void* GetCurrent() const;       // null when the cursor is null
    int32_t GetCurrentKey() const;  // -1 when the cursor is null

private:
    sLomar_LIST_NODE* LastNode() const;

    sLomar_LIST_NODE* head = nullptr;
    sLomar_LIST_NODE* current = nullptr;
};
