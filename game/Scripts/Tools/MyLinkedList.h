#pragma once
// Singly linked list with a header node; the first element is the node after the header.
// Only the timer sequence uses it.
#include <memory>
#include <string>
#include <utility>

#include "Scripts/Core/NuboConsole.h"
#include "engine/log/Log.h"

namespace ToolsByTovik {

template <class T> class IOperationMethod {
 public:
  virtual ~IOperationMethod() = default;
  virtual T operator[](int index) const = 0;
  virtual int GetLength() const = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Add(T element) = 0;
  virtual void Insert(T element, int index) = 0;
  virtual T Remove(int index) = 0;
  virtual int Find(const T& element) const = 0;
  virtual void Sort() = 0;
};

template <class T> class Node {
 public:
  Node() = default;
  explicit Node(T data_) : data(std::move(data_)) {}
  explicit Node(Node* next) : nextNode(next) {}
  Node(T data_, Node* next) : data(std::move(data_)), nextNode(next) {}

  const T& Data() const { return data; }
  void SetData(T d) { data = std::move(d); }
  Node* NextNode() const { return nextNode; }
  void SetNextNode(Node* n) { nextNode = n; }

  T data{};
  Node* nextNode = nullptr;
};

template <class T> class MyLinkedList : public IOperationMethod<T> {
 public:
  MyLinkedList() : header(new Node<T>()) {}
  MyLinkedList(const MyLinkedList&) = delete;
  MyLinkedList& operator=(const MyLinkedList&) = delete;
  ~MyLinkedList() override { FreeAll(); }

  // Every read also writes the header's (empty) data and the element to the engine log. A
  // negative index gives the header's empty value, and so does one past the end.
  T operator[](int index) const override {
    Node<T>* n = header;
    for (int i = 0; i <= index && n != nullptr; ++i) n = n->nextNode;
    T value = (index < 0 || n == nullptr) ? header->data : n->data;
    engine::Log::Info(NuboConsole::ToText(header->data) + NuboConsole::ToText(value));
    return value;
  }
  int GetLength() const override { return count; }
  bool IsEmpty() const override { return count == 0; }
  void Clear() override {
    FreeAll();
    header = new Node<T>();
    count = 0;
  }
  void Add(T element) override {
    Node<T>* n = header;
    while (n->nextNode) n = n->nextNode;
    n->nextNode = new Node<T>(std::move(element));
    ++count;
  }
  // Only 0 <= index < count; the new node becomes element `index`.
  void Insert(T element, int index) override {
    if (index < 0 || index >= count) return;
    Node<T>* prev = NodeBefore(index);
    prev->nextNode = new Node<T>(std::move(element), prev->nextNode);
    ++count;
  }
  T Remove(int index) override {
    if (index < 0 || index >= count) return T{};
    Node<T>* prev = NodeBefore(index);
    Node<T>* gone = prev->nextNode;
    prev->nextNode = gone->nextNode;
    T data = std::move(gone->data);
    delete gone;
    --count;
    return data;
  }
  int Find(const T& element) const override {
    int i = 0;
    for (Node<T>* n = header->nextNode; n; n = n->nextNode, ++i)
      if (n->data == element) return i;
    return -1;
  }
  // Not supported: reported and nothing changes.
  void Sort() override { engine::Log::Error("MyLinkedList.Sort: not implemented"); }

 private:
  Node<T>* NodeBefore(int index) const {
    Node<T>* n = header;
    for (int i = 0; i < index; ++i) n = n->nextNode;
    return n;
  }
  void FreeAll() {
    Node<T>* n = header;
    while (n) {
      Node<T>* next = n->nextNode;
      delete n;
      n = next;
    }
    header = nullptr;
  }

  Node<T>* header;
  int count = 0;
};

}  // namespace ToolsByTovik
