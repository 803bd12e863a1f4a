/*
 * Builds a Detour mesh for a flat floor with box obstacles, in slices the caller meters out.
 * SetFloor creates an empty tile cache, mesh and query and queues every known obstacle again.
 * DoWork first rasterizes the floor tile by tile, then feeds queued obstacle requests to the cache
 * in batches and lets it rebuild the tiles they touch. AddBox and RemoveBox change only the
 * obstacle map and the request queue, so the mesh follows only after DoWork or BuildNow.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr unsigned short kWalkableFlag = 1;
// Each obstacle piece touches at most 2 x 2 tiles and the tile cache rebuilds at most 64 tiles
// per batch of requests, so batches hold at most 16 requests.
constexpr int kRequestsPerBatch = 16;
constexpr int kLayersPerTile = 2;
constexpr float kSlopeDegrees = 45.0f;

// Tile layers are kept uncompressed: a level floor is a few dozen small tiles.
struct RawLayerStore final : dtTileCacheCompressor {
    // With plain copying the stored size equals the input size, so this bound is exact.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, size_t(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, size_t(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Detour's default query filter rejects polygons without flags: mark every walkable one.
struct WalkableFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Polygons of another area get no flags, so queries skip them.
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
        }
    }
};

// The smallest number of bits, at least 1, whose power of two reaches count: 18 gives 5, since 16
// is too few and 32 is enough.
int BitsFor(int count) {
    int bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

struct NavMesh::Impl {
    struct Piece {
        glm::vec3 center;
        glm::vec3 half;  // already widened by the agent radius
        float yawRadians;
        // 0 while the piece is not in the cache: still queued, skipped for its height, or refused.
        dtObstacleRef ref = 0;
    };
    struct Obstacle {
        glm::vec3 center;
        glm::vec3 half;
        std::vector<Piece> pieces;
    };
    // One queued change. Additions name the obstacle by id and piece index and look it up when
    // fed; removals carry the cache reference itself, because the obstacle's entry is already
    // erased by then.
    struct Request {
        bool add;
        ObstacleId id;      // add: the obstacle
        size_t piece;       // add: its piece
        dtObstacleRef ref;  // remove: the piece in the cache
    };

    explicit Impl(const Settings& s) : settings(s) {}
    ~Impl() { FreeDetour(); }

    // Resets the pointers as well, so it can run again after a failed Init, in SetFloor and in the
    // destructor without freeing twice.
    void FreeDetour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        dtFreeTileCache(cache);
        query = nullptr;
        mesh = nullptr;
        cache = nullptr;
    }

    bool Init(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y);
    void BuildFloorTile(int tx, int tz);
    void QueueAllPieces();
    void FeedBatch();
    bool ObstacleTouchesFloor(const Obstacle& o) const;

    Settings settings;
    // false turns off Recast's logging and timers.
    rcContext ctx{false};
    // The cache keeps pointers to store, flags and alloc, so they must outlive it; the destructor
    // body frees the cache before the members are destroyed.
    RawLayerStore store;
    WalkableFlags flags;
    dtTileCacheAlloc alloc;
    dtTileCache* cache = nullptr;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    bool hasFloor = false;
    float floorY = 0.0f;
    rcConfig cfg{};
    std::vector<std::pair<int, int>> floorTiles;
    size_t floorTilesBuilt = 0;

    std::map<ObstacleId, Obstacle> obstacles;
    ObstacleId nextId = 1;
    std::deque<Request> requests;
    // Set when a batch is fed and cleared once the cache reports that it has caught up; no new
    // batch goes in meanwhile.
    bool cacheBusy = false;
};

// Sets up the build configuration and empty Detour objects without building any tile. On failure
// it returns false, with no Detour object left allocated.
bool NavMesh::Impl::Init(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y) {
    const Settings& s = settings;
    // The corners may come in any order. The y of the 2D vectors is the world's z.
    const float bmin[3] = {std::min(minXZ.x, maxXZ.x), y - 1.0f, std::min(minXZ.y, maxXZ.y)};
    const float bmax[3] = {std::max(minXZ.x, maxXZ.x), y + s.agentHeight + 1.0f,
                           std::max(minXZ.y, maxXZ.y)};
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = kSlopeDegrees;
    // Height rounds up and climb rounds down, so rounding never lets an agent through where it
    // would not fit. The 1e-3 in the radius keeps a quotient a hair above a whole number from
    // costing an extra cell; 0.25 / 0.1 = 2.5 still becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize - 1e-3f));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileCells;
    // The border lets erosion at a tile's edge see the floor beyond it; without it each tile would
    // shrink as if the floor ended there. With the default settings it is 3 + 3 = 6 cells, making
    // the grid 48 + 12 = 60 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);

    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
    // Rounds up so a partly covered tile still counts: 100 cells at 48 per tile give 3 tiles.
    const int tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
    const int tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
    // Tile and polygon indices share 22 bits of Detour's 32-bit polygon reference, which leaves 10
    // for the salt it requires. Nine floor tiles with two layers each need 18 slots, so 5 bits,
    // leaving 17 for polygons. The limit of 14 keeps at least 8 bits, or 256 polygons per tile.
    const int tileBits = BitsFor(tilesX * tilesZ * kLayersPerTile);
    if (tileBits > 14) {
        Log::Error("navigation: the floor is too large for the navigation mesh (" +
                   std::to_string(tilesX * tilesZ) + " tiles)");
        return false;
    }

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // The tile cache takes these in world units, unlike the cell counts in cfg.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.maxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tilesX * tilesZ * kLayersPerTile;
    tcp.maxObstacles = s.maxObstaclePieces;

    dtNavMeshParams np{};
    rcVcopy(np.orig, bmin);
    np.tileWidth = float(cfg.tileSize) * cfg.cs;
    np.tileHeight = float(cfg.tileSize) * cfg.cs;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);

    cache = dtAllocTileCache();
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    // The mesh must be initialised before the query that attaches to it; 2048 is the query's
    // search node limit.
    if (!cache || !mesh || !query || dtStatusFailed(cache->init(&tcp, &alloc, &store, &flags)) ||
        dtStatusFailed(mesh->init(&np)) || dtStatusFailed(query->init(mesh, 2048))) {
        Log::Error("navigation: could not create the navigation mesh");
        FreeDetour();
        return false;
    }
    floorTiles.clear();
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) floorTiles.emplace_back(tx, tz);
    }
    floorTilesBuilt = 0;
    return true;
}

// Rasterizes the floor over one tile (with its border) into a heightfield layer, stores the
// layer in the tile cache and builds the tile's polygons.
void NavMesh::Impl::BuildFloorTile(int tx, int tz) {
    rcConfig t = cfg;
    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    const float border = float(cfg.borderSize) * cfg.cs;
    // The tile's own area widened by the border on each side, matching the width and height set in
    // Init. At 0.1 per cell a 48-cell tile covers 4.8 units, and neighbours overlap by their
    // borders.
    t.bmin[0] = cfg.bmin[0] + float(tx) * tileWorld - border;
    t.bmin[2] = cfg.bmin[2] + float(tz) * tileWorld - border;
    t.bmax[0] = cfg.bmin[0] + float(tx + 1) * tileWorld + border;
    t.bmax[2] = cfg.bmin[2] + float(tz + 1) * tileWorld + border;

    // The floor rectangle, wound so that its normal points up.
    const float x0 = cfg.bmin[0], x1 = cfg.bmax[0], z0 = cfg.bmin[2], z1 = cfg.bmax[2];
    const float verts[12] = {x0, floorY, z0, x1, floorY, z0, x1, floorY, z1, x0, floorY, z1};
    const int tris[6] = {0, 2, 1, 0, 3, 2};
    unsigned char areas[2] = {0, 0};

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    bool ok = solid && chf && layers &&
              rcCreateHeightfield(&ctx, *solid, t.width, t.height, t.bmin, t.bmax, t.cs, t.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, t.walkableSlopeAngle, verts, 4, tris, 2, areas);
        // The order matters: spans are compacted first, then the walkable area is eroded by the
        // agent radius, which gives the clearance at the floor's edge, and only then cut into
        // layers. The first failure skips the remaining steps.
        ok = rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, t.walkableClimb) &&
             rcBuildCompactHeightfield(&ctx, t.walkableHeight, t.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, t.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, t.borderSize, t.walkableHeight, *layers);
    }
    // ok is tested first because layers may be null after a failed allocation. Layers beyond
    // kLayersPerTile are dropped, since the cache and mesh were sized for that many.
    for (int i = 0; ok && i < std::min(layers->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& l = layers->layers[i];
        dtTileCacheLayerHeader h{};
        h.magic = DT_TILECACHE_MAGIC;
        h.version = DT_TILECACHE_VERSION;
        h.tx = tx;
        // The tile grid's second axis is the world's z.
        h.ty = tz;
        h.tlayer = i;
        dtVcopy(h.bmin, l.bmin);
        dtVcopy(h.bmax, l.bmax);
        h.width = (unsigned char)l.width;
        h.height = (unsigned char)l.height;
        h.minx = (unsigned char)l.minx;
        h.maxx = (unsigned char)l.maxx;
        h.miny = (unsigned char)l.miny;
        h.maxy = (unsigned char)l.maxy;
        h.hmin = (unsigned short)l.hmin;
        h.hmax = (unsigned short)l.hmax;
        unsigned char* data = nullptr;
        int size = 0;
        // Once addTile succeeds the cache owns data and frees it with the tile; until then it has
        // to be freed here.
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&store, &h, l.heights, l.areas, l.cons, &data, &size)) ||
            dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            ok = false;
        }
    }
    // Reached on success and failure alike; the free functions accept null.
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    // A failure is only logged. DoWork has already counted the tile, so building goes on with the
    // next one.
    if (!ok || dtStatusFailed(cache->buildNavMeshTilesAt(tx, tz, mesh))) {
        Log::Error("navigation: could not build floor tile " + std::to_string(tx) + "," +
                   std::to_string(tz));
    }
}

// Tells whether the box reaches the height band an agent occupies, touching included. With the
// floor at 0 and default settings, a box from 2.5 to 3 is ignored and agents walk under it.
bool NavMesh::Impl::ObstacleTouchesFloor(const Obstacle& o) const {
    const float bottom = o.center.y - o.half.y;
    const float top = o.center.y + o.half.y;
    return top >= floorY - settings.maxClimb && bottom <= floorY + settings.agentHeight;
}

// Starts the queue afresh for a new cache. Old references belonged to the freed cache, so they are
// zeroed, and pending removals are dropped because the new cache never held those pieces.
void NavMesh::Impl::QueueAllPieces() {
    requests.clear();
    for (auto& [id, o] : obstacles) {
        for (size_t i = 0; i < o.pieces.size(); ++i) {
            o.pieces[i].ref = 0;
            requests.push_back({true, id, i, 0});
        }
    }
}

// Hands up to one batch of requests to the cache, which carries them out in later update calls.
// Skipped pieces count towards the batch too.
void NavMesh::Impl::FeedBatch() {
    for (int n = 0; n < kRequestsPerBatch && !requests.empty(); ++n) {
        const Request r = requests.front();
        requests.pop_front();
        if (!r.add) {
            cache->removeObstacle(r.ref);
            continue;
        }
        // The lookup cannot miss, because RemoveBox and Clear take an obstacle's pending additions
        // out of the queue along with its entry.
        Obstacle& o = obstacles.at(r.id);
        if (!ObstacleTouchesFloor(o)) continue;
        Piece& p = o.pieces[r.piece];
        // The cache marks cells whose corner lies within half + half a cell of the centre;
        // shifting and shrinking by half a cell marks exactly the cells whose centre is inside.
        const float halfCell = 0.5f * cfg.cs;
        // The box's own height no longer matters here: every piece is placed at floor level, one
        // unit up and down. With cells of 0.1, a half side of 0.5 becomes 0.45 and the centre
        // moves by -0.05 on x and z.
        const float center[3] = {p.center.x - halfCell, floorY, p.center.z - halfCell};
        const float half[3] = {std::max(p.half.x - halfCell, 0.0f), 1.0f,
                               std::max(p.half.z - halfCell, 0.0f)};
        if (dtStatusFailed(cache->addBoxObstacle(center, half, p.yawRadians, &p.ref))) {
            p.ref = 0;
            Log::Warning("navigation: too many obstacles; an obstacle piece was left out");
        }
    }
    // Set even if every request was skipped; the next update then reports done and clears it.
    cacheBusy = true;
}

NavMesh::NavMesh() : NavMesh(Settings()) {}

NavMesh::NavMesh(const Settings& settings) : settings_(settings) {
    // A layer (tile plus borders) must fit the cache's 8-bit dimensions.
    settings_.tileCells = std::clamp(settings_.tileCells, 16, 200);
    // A positive cell size is needed because Init and AddBox divide by it.
    settings_.cellSize = std::max(settings_.cellSize, 0.01f);
    settings_.cellHeight = std::max(settings_.cellHeight, 0.01f);
    settings_.agentRadius = std::max(settings_.agentRadius, 0.0f);
    // Impl copies the settings, so they must be clamped before this.
    impl_ = std::make_unique<Impl>(settings_);
}

// Defined here because Impl is incomplete in the header.
NavMesh::~NavMesh() = default;

void NavMesh::SetFloor(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y) {
    impl_->FreeDetour();
    impl_->hasFloor = false;
    impl_->floorY = y;
    // If Init fails the old mesh is already gone and there is no floor, but the obstacles remain
    // and are queued by the next successful SetFloor.
    if (!impl_->Init(minXZ, maxXZ, y)) return;
    impl_->hasFloor = true;
    impl_->cacheBusy = false;
    impl_->QueueAllPieces();
}

// nextId is not reset, so an id handed out before Clear never matches a later obstacle.
void NavMesh::Clear() {
    impl_->FreeDetour();
    impl_->hasFloor = false;
    impl_->floorTiles.clear();
    impl_->floorTilesBuilt = 0;
    impl_->obstacles.clear();
    impl_->requests.clear();
    impl_->cacheBusy = false;
}

bool NavMesh::hasFloor() const {
    return impl_->hasFloor;
}
float NavMesh::floorY() const {
    return impl_->floorY;
}
int NavMesh::obstacleCount() const {
    return int(impl_->obstacles.size());
}

// Works without a floor too: the pieces wait in the queue, and SetFloor rebuilds that queue from
// the obstacle map, so nothing is added twice.
NavMesh::ObstacleId NavMesh::AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    float yawDegrees) {
    const ObstacleId id = impl_->nextId++;
    Impl::Obstacle o{center, glm::abs(halfExtents), {}};
    // Widen by the agent radius, then cut into pieces of at most half a tile a side so that each
    // piece touches at most 2 x 2 tiles (the cache tracks only 8 tiles per obstacle).
    const float r = settings_.agentRadius;
    const float hx = o.half.x + r, hz = o.half.z + r;
    const float maxSide = 0.5f * float(settings_.tileCells) * settings_.cellSize;
    // With default settings a piece is at most 0.5 * 48 * 0.1 = 2.4 long. A half extent of 2
    // widens to 2.25, and 4.5 / 2.4 rounds up to 2 pieces.
    const int nx = std::max(1, int(std::ceil(2.0f * hx / maxSide)));
    const int nz = std::max(1, int(std::ceil(2.0f * hz / maxSide)));
    const float yaw = glm::radians(yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    for (int iz = 0; iz < nz; ++iz) {
        for (int ix = 0; ix < nx; ++ix) {
            // Centre of piece ix along the widened side: for hx = 2.25 and two pieces, -1.125 and
            // 1.125, each with a half side of 1.125.
            const float ox = -hx + (2.0f * float(ix) + 1.0f) * hx / float(nx);
            const float oz = -hz + (2.0f * float(iz) + 1.0f) * hz / float(nz);
            // Local +x is world (cos, -sin), local +z is world (sin, cos).
            const glm::vec3 at = center + glm::vec3(ox * c + oz * s, 0.0f, -ox * s + oz * c);
            o.pieces.push_back({at, glm::vec3(hx / float(nx), o.half.y, hz / float(nz)), yaw, 0});
        }
    }
    auto& stored = impl_->obstacles.emplace(id, std::move(o)).first->second;
    for (size_t i = 0; i < stored.pieces.size(); ++i) impl_->requests.push_back({true, id, i, 0});
    return id;
}

bool NavMesh::RemoveBox(ObstacleId id) {
    auto it = impl_->obstacles.find(id);
    if (it == impl_->obstacles.end()) return false;
    auto& q = impl_->requests;
    // Additions not yet fed must go, or FeedBatch would look up an erased obstacle.
    q.erase(std::remove_if(q.begin(), q.end(),
                           [id](const Impl::Request& r) { return r.add && r.id == id; }),
            q.end());
    for (const Impl::Piece& p : it->second.pieces) {
        // Only pieces that reached the cache need a removal request.
        if (p.ref) q.push_back({false, 0, 0, p.ref});
    }
    impl_->obstacles.erase(it);
    return true;
}

// Both budgets bound the work of one call. With 9 floor tiles and floorTiles = 2, four calls
// return false, and the fifth builds the last tile and goes on to obstacles. Without a floor it
// returns true at once and leaves the queue waiting.
bool NavMesh::DoWork(int floorTiles, int obstacleTiles) {
    Impl& m = *impl_;
    if (!m.hasFloor) return true;
    for (; floorTiles > 0 && m.floorTilesBuilt < m.floorTiles.size(); --floorTiles) {
        const auto [tx, tz] = m.floorTiles[m.floorTilesBuilt++];
        m.BuildFloorTile(tx, tz);
    }
    // Obstacles go in once every floor tile exists: the cache only marks tiles it already has.
    if (m.floorTilesBuilt < m.floorTiles.size()) return false;
    for (; obstacleTiles > 0; --obstacleTiles) {
        if (!m.cacheBusy) {
            if (m.requests.empty()) break;
            m.FeedBatch();
        }
        bool done = false;
        // One update call rebuilds at most one tile, so the loop count limits the rebuilds.
        m.cache->update(0.0f, m.mesh, &done);
        m.cacheBusy = !done;
    }
    return upToDate();
}

void NavMesh::BuildNow() {
    while (!DoWork(1 << 20, 1 << 20)) {
    }
}

// Having no floor counts as up to date, while floorBuilt is false in that case.
bool NavMesh::upToDate() const {
    const Impl& m = *impl_;
    return !m.hasFloor ||
           (m.floorTilesBuilt == m.floorTiles.size() && !m.cacheBusy && m.requests.empty());
}

bool NavMesh::floorBuilt() const {
    return impl_->hasFloor && impl_->floorTilesBuilt == impl_->floorTiles.size();
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& p,
                                               const glm::vec3& halfExtents) const {
    const Impl& m = *impl_;
    if (!m.query) return std::nullopt;
    const float center[3] = {p.x, p.y, p.z};
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3] = {p.x, p.y, p.z};
    // The search can succeed without finding a polygon in the box; ref is then 0. While floor
    // tiles are still pending, only those already built can be found.
    if (dtStatusFailed(m.query->findNearestPoly(center, half, &m.filter, &ref, nearest)) || !ref) {
        return std::nullopt;
    }
    // The floor is flat: report its height rather than the mesh's quantised one.
    return glm::vec3(nearest[0], m.floorY, nearest[2]);
}

dtNavMesh* NavMesh::detourMesh() const {
    return impl_->mesh;
}

}  // namespace eng
