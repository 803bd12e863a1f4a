#pragma once

// 数据单位: the powers of 1000 of the short number form (no = 1, k = 1000, ..., ah = 1000^12).
enum class 数据单位 {
    no = 0,
    k = 1,
    m = 2,
    b = 3,
    t = 4,
    aa = 5,
    ab = 6,
    ac = 7,
    ad = 8,
    ae = 9,
    af = 10,
    ag = 11,
    ah = 12,
};
