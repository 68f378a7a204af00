// Small list operations over std::vector: ranges, mapping, filtering and difference.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

class ListUtil {
public:
    ListUtil() = delete;

    // start, start + 1, ..., start + count - 1; empty when count <= 0.
    static std::vector<int> Range(int start, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(start + i);
        return out;
    }

    // start, start - 1, ..., start - count + 1; empty when count <= 0.
    static std::vector<int> ReverseRange(int start, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(start - i);
        return out;
    }

    template <typename T, typename F>
    static auto Select(const std::vector<T>& targets, F selectFunc) {
        std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> out;
        out.reserve(targets.size());
        for (const T& x : targets) out.push_back(selectFunc(x));
        return out;
    }

    template <typename T, typename P>
    static std::vector<T> Where(const std::vector<T>& a, P predicate) {
        std::vector<T> out;
        for (const T& x : a)
            if (predicate(x)) out.push_back(x);
        return out;
    }

    // The leading elements for which func holds, up to the first that fails.
    template <typename T, typename F>
    static std::vector<T> TakeWhile(const std::vector<T>& targets, F func) {
        std::vector<T> out;
        for (const T& x : targets) {
            if (!func(x)) break;
            out.push_back(x);
        }
        return out;
    }

    // True for an empty list; stops at the first failure.
    template <typename T, typename F>
    static bool All(const std::vector<T>& targets, F func) {
        for (const T& x : targets)
            if (!func(x)) return false;
        return true;
    }

    // A copy of a from which, for each element of a that equals some element of b, one equal
    // element (the first left in the copy) is removed. Every copy of such a value in a
    // triggers one removal, so all copies go: [1, 1, 2] except [1] is [2], not [1, 2].
    template <typename T>
    static std::vector<T> Except(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> out;
        for (const T& x : a)
            if (std::find(b.begin(), b.end(), x) == b.end()) out.push_back(x);
        return out;
    }
};
