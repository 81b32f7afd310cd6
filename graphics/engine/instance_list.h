#pragma once

// A doubly linked list of owned objects through their `next` and `previous` members, with its
// first and last node held by the owner.
template <typename T>
void AppendNode(T* node, T** first, T** last) {
    node->previous = *last;
    node->next = nullptr;
    (*last != nullptr ? (*last)->next : *first) = node;
    *last = node;
}

template <typename T>
void UnlinkNode(T* node, T** first, T** last) {
    (node->previous != nullptr ? node->previous->next : *first) = node->next;
    (node->next != nullptr ? node->next->previous : *last) = node->previous;
    node->next = node->previous = nullptr;
}
