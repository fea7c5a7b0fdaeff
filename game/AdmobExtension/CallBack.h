#pragma once
// The completion delegates that ad calls take. An empty CallBack is allowed wherever one is
// passed; it is then simply not called.
//
// The parameterless form is the one everything waiting for an ad passes. The generic
// companions carry their arity in the name (as the run time this game came from spells them
// internally, CallBack`1 ...), because one C++ name cannot be both a type and a template.
#include <functional>

using CallBack = std::function<void()>;
template <class T>
using CallBack1 = std::function<void(T)>;
template <class T1, class T2>
using CallBack2 = std::function<void(T1, T2)>;
template <class T1, class T2, class T3>
using CallBack3 = std::function<void(T1, T2, T3)>;
