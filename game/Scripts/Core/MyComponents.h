/*
 * Pairs a list, which gives position and order, with a hash table for lookup by key, and keeps a
 * separate list of keys that Add extends and removals trim. Add refuses empty handles and held
 * keys before Insert writes to all three. Removal by position works the key out again from the
 * element, so an instanceId must not change while its element is held. Enumerators point at the
 * list itself, so the collection must outlive them.
 */
#pragma once
// Room objects in insertion order and, at the same time, by their record's instanceId.
// `Handle` is how an element is held (a pointer or an engine handle); an empty handle is "none".
// Enumeration walks the live list by position, so changes during a walk show at once.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Core {

// The key of an element: its record's instanceId.
template <class H> std::string MyComponentsKeyOf(const H& element) {
  // The first form that compiles for H is chosen: a data object, then data behind a pointer, then
  // an instanceId() method. A handle type with none of these does not compile.
  if constexpr (requires { element->data.instanceId; }) {
    return std::string(element->data.instanceId);
  } else if constexpr (requires { element->data->instanceId; }) {
    return std::string(element->data->instanceId);
  } else {
    return std::string(element->instanceId());
  }
}

template <class T, class Handle> class MyComponents;

template <class T, class Handle = T*> class MyComponetsEnum {
 public:
  explicit MyComponetsEnum(const std::vector<Handle>* list) : componets(list) {}
  bool MoveNext() {
    // The position starts at -1, so the first call lands on element 0.
    ++position;
    return position < static_cast<int>(componets->size());
  }
  Handle Current() const {
    // Before the first MoveNext and past the end this gives an empty handle instead of reading
    // outside the list.
    if (position < 0 || position >= static_cast<int>(componets->size())) return Handle{};
    return (*componets)[static_cast<size_t>(position)];
  }
  void Reset() { position = -1; }

  // Range-for support over the live list.
  Handle operator*() const { return Current(); }
  MyComponetsEnum& operator++() {
    ++position;
    return *this;
  }
  // The size is read afresh at each step, so elements appended during a walk are visited. Removing
  // the current one shifts the rest: in [a, b, c], removing b at position 1 moves c there, and the
  // next step goes to 2 and ends without visiting c.
  bool operator!=(std::nullptr_t) const { return position < static_cast<int>(componets->size()); }

  const std::vector<Handle>* componets;
  int position = -1;
};

template <class T, class Handle = T*> class MyComponents {
 public:
  MyComponents() = default;
  // From a sequence: the list copies it and every element enters the table under its key.
  template <class Range>
    requires requires(const Range& r) { std::begin(r); }
  explicit MyComponents(const Range& elements) {
    for (const auto& e : elements) {
      Handle h = e;
      _componets_list.push_back(h);
      // emplace keeps the first holder of a key, so a later duplicate sits in the list without a
      // table entry of its own. An empty handle takes a place in the list only.
      if (h) _componets_dic.emplace(MyComponentsKeyOf(h), h);
    }
  }
  // From a table of key to element (pairs in the table's order).
  explicit MyComponents(const std::vector<std::pair<std::string, Handle>>& table) {
    for (const auto& [k, h] : table) {
      _componets_dic.emplace(k, h);
      _componets_list.push_back(h);
    }
  }
  MyComponents(const MyComponents& other)
      : _componets_list(other._componets_list), _componets_dic(other._componets_dic) {}
  MyComponents& operator=(const MyComponents& other) {
    _componets_list = other._componets_list;
    _componets_dic = other._componets_dic;
    return *this;
  }
  virtual ~MyComponents() = default;

  int Count() const { return static_cast<int>(_componets_list.size()); }
  Handle operator[](int position) const { return HasIndex(position) ? _componets_list[static_cast<size_t>(position)] : Handle{}; }
  Handle operator[](std::string_view key) const {
    auto it = _componets_dic.find(std::string(key));
    return it == _componets_dic.end() ? Handle{} : it->second;
  }

  const std::vector<std::string>& Keys() const { return _keys; }
  void SetKeys(std::vector<std::string> keys) { _keys = std::move(keys); }

  virtual void ChangeValue(int position, Handle element) {
    if (!HasIndex(position)) {
      NuboConsole::Log("没有这个下标，下标不合法，当你传index时必须是在长度以内的且不小于0的数值");
      return;
    }
    // An element whose key another element holds is refused before anything is removed, so
    // that the element at the position is not lost for nothing.
    if (element) {
      Handle old = _componets_list[static_cast<size_t>(position)];
      std::string key = MyComponentsKeyOf(element);
      // The key may be held only by the element being replaced. In [a, b], an element with b's key
      // is refused at position 0 but accepted at position 1.
      if (_componets_dic.count(key) && !(old && MyComponentsKeyOf(old) == key)) {
        NuboConsole::Log("不允许添加已经存在的值或者null");
        return;
      }
    }
    RemoveAt(position);
    // With an empty element the call ends as a plain removal, and the list is one shorter.
    if (!element) return;
    std::string key = MyComponentsKeyOf(element);
    // The removal closed the gap, so inserting at the same position restores the order. When the
    // last element was replaced, position equals the new size, which insert takes as the end.
    _componets_list.insert(_componets_list.begin() + position, element);
    _componets_dic.emplace(std::move(key), element);
  }
  virtual void ChangeValue(std::string_view key, Handle element) {
    if (!ContainsKey(key)) {
      Add(element);
    } else if (!element) {
      RemoveAt(key);
    }
  }
  virtual void Add(Handle element) {
    // The empty test must come first, because working out the key dereferences the handle.
    if (!element || ContainsKey(MyComponentsKeyOf(element))) {
      NuboConsole::Log("不允许添加已经存在的值或者null");
      return;
    }
    Insert(MyComponentsKeyOf(element), element);
  }
  virtual void Add(std::string_view key, Handle element) {
    // Refuses without a log line, unlike the one-argument Add; an accepted element is stored under
    // the caller's key.
    if (!element || ContainsKey(key)) return;
    Insert(std::string(key), element);
  }
  virtual void Remove(Handle element) {
    int i = IndexOf(element);
    if (i >= 0) RemoveAt(i);
  }
  virtual void RemoveAt(int position) {
    if (!HasIndex(position)) return;
    Handle h = _componets_list[static_cast<size_t>(position)];
    _componets_list.erase(_componets_list.begin() + position);
    if (h) {
      std::string key = MyComponentsKeyOf(h);
      auto it = _componets_dic.find(key);
      // The entry goes only if it refers to this very element, so removing a listed duplicate
      // leaves the table entry of the key's holder in place.
      if (it != _componets_dic.end() && it->second == h) _componets_dic.erase(it);
      EraseKey(key);
    }
  }
  virtual void RemoveAt(std::string_view key) {
    auto it = _componets_dic.find(std::string(key));
    if (it == _componets_dic.end()) return;
    // Copied before the erase, which invalidates the iterator; the handle is still needed to find
    // the element in the list.
    Handle h = it->second;
    _componets_dic.erase(it);
    auto li = std::find(_componets_list.begin(), _componets_list.end(), h);
    if (li != _componets_list.end()) _componets_list.erase(li);
    EraseKey(key);
  }
  // Elements whose key is already held (or empty ones) are refused like Add refuses them.
  template <class Range> void AddRange(const Range& elements) {
    for (const auto& e : elements) Add(Handle(e));
  }
  virtual void AddRange(const MyComponents& collection) {
    for (const auto& e : collection._componets_list) Add(e);
  }
  // A collection of the stretch [position, position + count) (clamped to the list).
  virtual MyComponents GetRange(int position, int count) const {
    std::vector<Handle> part;
    // The end is counted from the position as passed, before clamping: position -1 with count 3
    // ends at 2 and yields elements 0 and 1.
    for (int i = std::max(position, 0); i < position + count && i < Count(); ++i) part.push_back(_componets_list[static_cast<size_t>(i)]);
    return MyComponents(part);
  }
  virtual bool ContainsKey(std::string_view key) const { return _componets_dic.count(std::string(key)) > 0; }
  virtual bool Contains(Handle element) const { return IndexOf(element) >= 0; }
  bool HasIndex(int position) const { return position >= 0 && position < Count(); }
  virtual int IndexOf(Handle element) const { return IndexOf(element, 0); }
  virtual int IndexOf(Handle element, int start) const {
    // A start outside the list means a search from the beginning.
    if (!HasIndex(start)) start = 0;
    for (int i = start; i < Count(); ++i)
      if (_componets_list[static_cast<size_t>(i)] == element) return i;
    return -1;
  }
  virtual int IndexOf(Handle element, int start, int count) const {
    // A count of zero or less means no limit, and a bad start then counts as 0. With a positive
    // count a bad start gives -1; IndexOf(e, 1, 2) looks at positions 1 and 2.
    if (count <= 0) return IndexOf(element, start);
    if (!HasIndex(start)) return -1;
    for (int i = start; i < start + count && i < Count(); ++i)
      if (_componets_list[static_cast<size_t>(i)] == element) return i;
    return -1;
  }
  virtual int LastIndexOf(Handle element) const {
    for (int i = Count() - 1; i >= 0; --i)
      if (_componets_list[static_cast<size_t>(i)] == element) return i;
    return -1;
  }

  void Dispose() { Dispose(true); }
  virtual void Dispose(bool disposing) {
    // Only the first call acts, so elements added after it are not cleared by a second. With raw
    // pointer handles the clearing drops the pointers, not the objects.
    if (disposedValue) return;
    if (disposing) {
      _componets_dic.clear();
      _componets_list.clear();
      _keys.clear();
    }
    disposedValue = true;
  }

  MyComponetsEnum<T, Handle> GetEnumerator() const { return MyComponetsEnum<T, Handle>(&_componets_list); }
  MyComponetsEnum<T, Handle> begin() const {
    auto e = GetEnumerator();
    // Steps from -1 to 0 so that a range-for begins on the first element; on an empty list
    // position 0 already counts as the end.
    e.MoveNext();
    return e;
  }
  // A null marker is enough, since the enumerator compares its own position with the list size; no
  // end iterator can go stale when the vector grows.
  std::nullptr_t end() const { return nullptr; }

  const std::vector<Handle>& List() const { return _componets_list; }
  const std::unordered_map<std::string, Handle>& Dictionary() const { return _componets_dic; }
  operator const std::vector<Handle>&() const { return _componets_list; }  // NOLINT

 private:
  // The caller must have checked that the key is free: emplace would leave an existing entry alone
  // while both lists still grew.
  void Insert(std::string key, Handle element) {
    // The table copies the key first, because the next line moves it away.
    _componets_dic.emplace(key, element);
    _keys.push_back(std::move(key));
    _componets_list.push_back(element);
  }
  void EraseKey(std::string_view key) {
    // A key that is not listed is passed over.
    auto it = std::find(_keys.begin(), _keys.end(), key);
    if (it != _keys.end()) _keys.erase(it);
  }

  std::vector<Handle> _componets_list;
  std::unordered_map<std::string, Handle> _componets_dic;
  // Extended by Insert or replaced as a whole by SetKeys; the constructors do not fill it from
  // their elements.
  std::vector<std::string> _keys;
  bool disposedValue = false;
};

}  // namespace Rindle::Core
