#pragma once

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

// The game manager's designer values and template names with their defaults, as
// content/game.json sets them: a plain struct that the tunables file is read into (and checked
// as) before any scene exists, and that the game manager is made of. Or(gm) gives the manager's
// values, or the defaults where there is no manager.
struct GamemanagerTunables {
    float 医生初始移动速度 = 2.0f;
    float 病人出事移动速度 = 2.0f;
    float 顾客产生间隔 = 2.0f;
    float 距离判定 = 0.3f;
    float 安卓滑动速度适配率 = 0.01f;
    float 等待ui高度 = 2.0f;
    float 头发掉落半径 = 0.9f;
    float 堆叠高度 = 0.37f;
    float 收取庄家的速度 = 0.7f;
    float 地块大小 = 1.3f;
    int 最大关id = 6;
    std::string 单次加钱 = "2000000000000000000";
    // Per level id; each needs at least 最大关id + 1 entries.
    std::vector<int> 初始金额;
    std::vector<int> 机器最高等级;
    std::vector<int> 星级;
    // Template names.
    std::vector<std::string> m_wokerPrefabs;
    std::vector<std::string> m_customerPrefabs;
    std::vector<std::string> m_machinePrefabs;  // by kind number, 15 entries
    std::vector<std::string> m_crops;           // by kind number
    std::vector<std::string> m_needTypeUIPre;
    std::string m_createEf;
    std::string m_waitUIPre;
    std::string m_upgradeUI;
    std::string m_signUI;
    std::string m_onetaskPrefab;
    std::string m_xingPre;
    std::string m_coinPre;
    std::string m_boxpre;
    std::string 手提袋;
    bool 展示地块 = false;
    // Square layout: levels 4 and 6 open their variant scenes.
    bool 方形排列 = false;
    eng::Vec3 钱ui偏移{0.0f};
    eng::Vec3 设备升级UI偏移{0.0f};
    eng::Vec3 解锁区域UI偏移{0.0f};
    eng::Vec3 升级标志旋转偏移_level0{0.0f};
    eng::Vec3 升级标志旋转偏移{0.0f};
    eng::Vec3 顾客标志位置偏移{0.0f};
    eng::Vec3 顾客标志旋转偏移{0.0f};
    float 钱ui移动高度 = 0.0f;
    float 店员移速增益率 = 0.08f;
    float 看病时间增益率 = 0.08f;
    // Image and material names.
    std::vector<std::string> m_taskSpr;
    std::vector<std::string> m_customerTypeSpr;
    std::vector<std::string> m_hospitalUpgrade;
    std::vector<std::string> m_taskSprAddSpeed;
    std::vector<std::string> m_taskSprAddIncome;
    std::string m_whiteHair;
    std::string 干净鞋子;
    std::vector<std::string> 衣服颜色;
    // Spawn and dispatch countdowns in seconds.
    float m_timer = 0.4f;
    float m_timer2 = 0.0f;

    // The scene name of level n ("level4", or "level4_" for the square layout of levels 4 and 6).
    std::string SceneName(int n) const;

    static const GamemanagerTunables& Or(const GamemanagerTunables* tunables);
};
