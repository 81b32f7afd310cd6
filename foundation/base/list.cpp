/*
 * Keeps a doubly linked chain from head, plus a cursor. Add and the removals keep both links of
 * every neighbour consistent, and a removal moves the cursor so it never points at a freed node.
 * Nodes come from nothrow new and are deleted one by one by RemoveAll, which the destructor calls;
 * the data pointers are never freed.
 */
#include "foundation/base/list.h"

#include <new>

cLomar_LIST::~cLomar_LIST() { RemoveAll(); }

// No tail pointer is kept, so finding the last node walks the whole list, and each append at the
// end costs time in proportion to the length.
sLomar_LIST_NODE* cLomar_LIST::LastNode() const {
    sLomar_LIST_NODE* node = head;
    while (node != nullptr && node->next != nullptr) node = node->next;
    return node;
}

bool cLomar_LIST::Add(int32_t key, void* data, bool atEnd) {
    // nothrow new gives null instead of throwing, and that null becomes the false result.
    sLomar_LIST_NODE* node = new (std::nothrow) sLomar_LIST_NODE{nullptr, nullptr, key, data};
    if (node == nullptr) return false;
    if (head == nullptr) {
        head = node;
    } else if (atEnd) {
        sLomar_LIST_NODE* last = LastNode();
        last->next = node;
        node->previous = last;
    } else {
        node->next = head;
        head->previous = node;
        head = node;
    }
    return true;
}

void cLomar_LIST::RemoveAll() {
    while (head != nullptr) {
        sLomar_LIST_NODE* next = head->next;
        delete head;
        head = next;
    }
    // The cursor is cleared, since every node it could point to is gone.
    current = nullptr;
}

sLomar_LIST_NODE* cLomar_LIST::FindKey(int32_t key) const {
    for (sLomar_LIST_NODE* node = head; node != nullptr; node = node->next)
        if (node->key == key) return node;
    return nullptr;
}

sLomar_LIST_NODE* cLomar_LIST::FindData(const void* data) const {
    for (sLomar_LIST_NODE* node = head; node != nullptr; node = node->next)
        if (node->data == data) return node;
    return nullptr;
}

void* cLomar_LIST::GetByKey(int32_t key) const {
    const sLomar_LIST_NODE* node = FindKey(key);
    return node != nullptr ? node->data : nullptr;
}

void cLomar_LIST::RemoveNode(sLomar_LIST_NODE* node) {
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        head = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    // The cursor goes to the successor first, else the predecessor; removing the only node leaves
    // it null.
    if (current == node) current = node->next != nullptr ? node->next : node->previous;
    delete node;
}

bool cLomar_LIST::Remove(const void* data) {
    sLomar_LIST_NODE* node = FindData(data);
    if (node == nullptr) return false;
    RemoveNode(node);
    return true;
}

bool cLomar_LIST::RemoveCurrent() {
    if (current == nullptr) return false;
    // The successor is saved before RemoveNode, which moves the cursor to the predecessor when the
    // last node is removed; assigning following afterwards makes the cursor null in that case.
    sLomar_LIST_NODE* following = current->next;
    RemoveNode(current);
    current = following;
    return true;
}

bool cLomar_LIST::First() {
    current = head;
    return current != nullptr;
}

bool cLomar_LIST::Last() {
    current = LastNode();
    return current != nullptr;
}

bool cLomar_LIST::Next() {
    if (current == nullptr || current->next == nullptr) return false;
    current = current->next;
    return true;
}

bool cLomar_LIST::Prev() {
    if (current == nullptr || current->previous == nullptr) return false;
    current = current->previous;
    return true;
}

void* cLomar_LIST::GetCurrent() const { return current != nullptr ? current->data : nullptr; }

int32_t cLomar_LIST::GetCurrentKey() const { return current != nullptr ? current->key : -1; }
