/*
 * Draws a frame from a sorted draw list. Create loads the entry points, then builds the programs
 * and shared buffers; Draw picks the target size, has DrawWorld render into it and stretches a
 * scaled result onto the screen. DrawWorld uploads the frame constants and all instances once,
 * then turns neighbouring items with the same material and mesh into one instanced call. Prepare
 * caches meshes on the GPU by id and uploads them again when their version changes. A frame
 * counter dates the cache entries, so long unused ones can be evicted.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlShaders.h"

namespace Platform {
namespace {

// Sizes the program array, which is indexed by kind, so Shadow has to stay the last ShaderKind.
constexpr int kShaderKinds = static_cast<int>(ShaderKind::Shadow) + 1;
// Build ties the programs' uniform blocks to these binding points and UploadFrame attaches the
// buffers to them, so both must use the same numbers.
constexpr GLuint kFrameBinding = 0;
constexpr GLuint kBendBinding = 1;
// Meshes not drawn for this many frames give their GPU buffers back.
constexpr int kEvictAfterFrames = 600;
constexpr std::size_t kSpareMeshEntries = 64;

// Copied byte for byte into the uniform buffer, so the field order has to match the shaders'
// FrameData block. Whole groups of four floats leave std140 layout nothing to pad.
struct FrameBlock {
  float viewProj[16];
  float invViewProj[16];
  float camera[4];
  float lightDir[4];
  float lightColor[4];
  float skyAmbient[4];
  float groundAmbient[4];
  float fogColor[4];
  float fogParams[4];
};
// Two matrices of 64 bytes and seven vectors of 16 make 240.
static_assert(sizeof(FrameBlock) == 240);

// What one draw item feeds to vertex attributes 3 to 8: four for the matrix, then one each for
// color and params.
struct Instance {
  float model[16];
  float color[4];
  float params[4];
};
static_assert(sizeof(Instance) == 96);

void Copy4(float* dst, const Vector4& v) { std::memcpy(dst, &v[0], sizeof(float) * 4); }
// Colours are authored in display space; the shaders light in linear space.
Vector4 Linear(const Vector4& c) {
  // With exponent 2.2, 0.5 becomes about 0.218; alpha is left alone. Negative channels are raised
  // to zero first, as pow would give NaN for them.
  return {std::pow(std::fmax(c.r, 0.f), 2.2f), std::pow(std::fmax(c.g, 0.f), 2.2f), std::pow(std::fmax(c.b, 0.f), 2.2f),
          c.a};
}
void Copy4(float* dst, const Vector3& v, float w) { Copy4(dst, Vector4(v, w)); }

}  // namespace

// The GL objects are held as plain integers that C++ does not release; Shutdown deletes them while
// the context is still current.
struct GlRenderBackend::Impl {
  Gl::Api gl;
  std::string device;
  struct Program {
    GLuint id = 0;
    // A location of -1 means the linked program has no such uniform. SetMaterialState tests for
    // it; DrawSky need not, as GL ignores a set at -1.
    GLint patternColor = -1, patternScale = -1, top = -1, horizon = -1, bottom = -1;
  };
  std::array<Program, kShaderKinds> programs{};
  // A vao of 0 marks an entry without GL objects. The version is that of the last upload, and the
  // capacities are in bytes and may exceed what the mesh needs now.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t version = 0;
    GLsizei indexCount = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    int lastFrame = 0;
  };
  using MeshCache = std::unordered_map<int, GpuMesh>;
  MeshCache meshes;  // lookup only
  std::vector<int> evict;
  // Entries waiting for the next new mesh (ids are positive), refilled by eviction.
  std::vector<MeshCache::node_type> spareEntries;
  // The core profile cannot draw without a bound vertex array, so the sky, which has no vertex
  // data, binds emptyVao.
  GLuint frameUbo = 0, bendUbo = 0, instanceVbo = 0, emptyVao = 0;
  std::size_t instanceCapacity = 0;
  std::vector<Instance> instances;
  // Holds the vertices while their colours are made linear, so the Mesh keeps its display space
  // colours.
  std::vector<MeshVertex> staging;
  int frame = 0;
  int width = 0, height = 0;
  // The world's smaller picture when it is drawn below the full size.
  GLuint worldFbo = 0, worldColor = 0, worldDepth = 0;
  int worldWidth = 0, worldHeight = 0;
  int patternColorId = ShaderProperty::PropertyToID("_PatternColor");
  int patternScaleId = ShaderProperty::PropertyToID("_PatternScale");
  int topId = ShaderProperty::PropertyToID("_TopColor");
  int horizonId = ShaderProperty::PropertyToID("_HorizonColor");
  int bottomId = ShaderProperty::PropertyToID("_BottomColor");

  // Joins the parts in order into one shader; the null length array means each part ends at its
  // terminator. Returns 0 on failure, which GL does not use as a shader name.
  GLuint Compile(GLenum type, const char* const* parts, int count, std::string* error) {
    GLuint s = gl.CreateShader(type);
    gl.ShaderSource(s, count, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl.GetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
      if (error) *error = std::string("shader compile failed: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  }

  // Parts are compiled in the order listed, so later ones can use what earlier ones declare. The
  // program is stored under its kind only once it has linked.
  bool Build(ShaderKind kind, const char* vertexBody, const char* fragmentBody, std::string* error) {
    using namespace Gl::Shaders;
    const char* vs[] = {kVersion, kCommon, vertexBody};
    const char* fsWithCommon[] = {kVersion, kCommon, kFragmentCommon, fragmentBody};
    const char* fsPlain[] = {kVersion, kCommon, fragmentBody};
    const bool sky = kind == ShaderKind::Sky;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, 3, error);
    if (!v) return false;
    GLuint f =
        sky ? Compile(GL_FRAGMENT_SHADER, fsPlain, 3, error) : Compile(GL_FRAGMENT_SHADER, fsWithCommon, 4, error);
    if (!f) {
      gl.DeleteShader(v);
      return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // An attached shader is only marked for deletion and goes with the program, so dropping both
    // here spares the later returns any cleanup.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      gl.GetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
      if (error) *error = std::string("program link failed: ") + log;
      gl.DeleteProgram(p);
      return false;
    }
    // The linker may drop a block the program does not use; it then reports GL_INVALID_INDEX and
    // there is nothing to bind.
    GLuint fb = gl.GetUniformBlockIndex(p, "FrameData");
    if (fb != GL_INVALID_INDEX) gl.UniformBlockBinding(p, fb, kFrameBinding);
    GLuint bb = gl.GetUniformBlockIndex(p, "BendData");
    if (bb != GL_INVALID_INDEX) gl.UniformBlockBinding(p, bb, kBendBinding);
    Program& prog = programs[static_cast<std::size_t>(kind)];
    prog.id = p;
    prog.patternColor = gl.GetUniformLocation(p, "uPatternColor");
    prog.patternScale = gl.GetUniformLocation(p, "uPatternScale");
    prog.top = gl.GetUniformLocation(p, "uTop");
    prog.horizon = gl.GetUniformLocation(p, "uHorizon");
    prog.bottom = gl.GetUniformLocation(p, "uBottom");
    return true;
  }

  bool Init(std::string* error) {
    namespace S = Gl::Shaders;
    if (!Build(ShaderKind::Lit, S::kMeshVertex, S::kLitFragment, error) ||
        !Build(ShaderKind::Unlit, S::kMeshVertex, S::kUnlitFragment, error) ||
        !Build(ShaderKind::Ground, S::kMeshVertex, S::kGroundFragment, error) ||
        !Build(ShaderKind::Trail, S::kMeshVertex, S::kTrailFragment, error) ||
        !Build(ShaderKind::Shadow, S::kMeshVertex, S::kShadowFragment, error) ||
        !Build(ShaderKind::Sky, S::kSkyVertex, S::kSkyFragment, error))
      return false;
    gl.GenBuffers(1, &frameUbo);
    gl.BindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    gl.BufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    gl.GenBuffers(1, &bendUbo);
    gl.BindBuffer(GL_UNIFORM_BUFFER, bendUbo);
    gl.BufferData(GL_UNIFORM_BUFFER, sizeof(float) * 4, nullptr, GL_DYNAMIC_DRAW);
    gl.BindBuffer(GL_UNIFORM_BUFFER, 0);
    gl.GenBuffers(1, &instanceVbo);
    gl.GenVertexArrays(1, &emptyVao);
    instances.reserve(4096);
    evict.reserve(kSpareMeshEntries);
    // Entries made up front, so meshes first seen in play (a trail's ribbon
    // coming into view) take one instead of allocating.
    meshes.reserve(kSpareMeshEntries * 8);
    spareEntries.reserve(kSpareMeshEntries);
    // Each pass inserts an entry and extracts it at once, which leaves an allocated node outside
    // the map. The keys -1 to -64 are placeholders that Entry overwrites.
    for (std::size_t i = 0; i < kSpareMeshEntries; ++i)
      spareEntries.push_back(meshes.extract(meshes.emplace(-1 - static_cast<int>(i), GpuMesh{}).first));
    if (const GLubyte* r = gl.GetString(GL_RENDERER)) device = reinterpret_cast<const char*>(r);
    return true;
  }

  void Shutdown() {
    // Clearing the map frees only its memory, so the GL objects go first. Spare entries own none
    // and need no release.
    for (auto& [id, m] : meshes) Release(m);
    meshes.clear();
    for (auto& p : programs)
      if (p.id) gl.DeleteProgram(p.id);
    GLuint buffers[] = {frameUbo, bendUbo, instanceVbo};
    gl.DeleteBuffers(3, buffers);
    gl.DeleteVertexArrays(1, &emptyVao);
    ReleaseWorldTarget();
  }

  // Zeroing the names makes a second call harmless and tells BindWorldTarget to build anew. Both
  // renderbuffers are made together, so testing one is enough.
  void ReleaseWorldTarget() {
    if (worldFbo) gl.DeleteFramebuffers(1, &worldFbo);
    GLuint rb[] = {worldColor, worldDepth};
    if (worldColor) gl.DeleteRenderbuffers(2, rb);
    worldFbo = worldColor = worldDepth = 0;
    worldWidth = worldHeight = 0;
  }

  // Binds a w x h target for the world (made again only when the size
  // changes); false when the driver refuses it, and the world is drawn full size.
  bool BindWorldTarget(int w, int h) {
    if (worldFbo && (w != worldWidth || h != worldHeight)) ReleaseWorldTarget();
    if (!worldFbo) {
      gl.GenFramebuffers(1, &worldFbo);
      gl.GenRenderbuffers(1, &worldColor);
      gl.GenRenderbuffers(1, &worldDepth);
      gl.BindRenderbuffer(GL_RENDERBUFFER, worldColor);
      gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      gl.BindRenderbuffer(GL_RENDERBUFFER, worldDepth);
      gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
      gl.BindFramebuffer(GL_FRAMEBUFFER, worldFbo);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, worldColor);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, worldDepth);
      worldWidth = w;
      worldHeight = h;
      if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // After false the caller draws straight to the screen, so the default framebuffer is bound
        // again.
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseWorldTarget();
        return false;
      }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, worldFbo);
    return true;
  }

  void Release(GpuMesh& m) {
    GLuint b[] = {m.vbo, m.ibo};
    gl.DeleteBuffers(2, b);
    gl.DeleteVertexArrays(1, &m.vao);
  }

  // A new id takes over a spare node by changing its key, which saves allocating one; the map
  // makes its own only when the spares run out. The value is reset because an evicted node still
  // carries deleted GL names and old capacities.
  GpuMesh& Entry(int id) {
    auto found = meshes.find(id);
    if (found != meshes.end()) return found->second;
    if (spareEntries.empty()) return meshes[id];
    MeshCache::node_type node = std::move(spareEntries.back());
    spareEntries.pop_back();
    node.key() = id;
    node.mapped() = GpuMesh{};
    return meshes.insert(std::move(node)).position->second;
  }

  // Brings the GPU copy of a mesh up to date. The frame is stamped before the early return, or an
  // unchanged mesh would be evicted while still being drawn.
  GpuMesh& Prepare(const Mesh& mesh) {
    GpuMesh& g = Entry(mesh.id());
    g.lastFrame = frame;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
      gl.GenVertexArrays(1, &g.vao);
      gl.GenBuffers(1, &g.vbo);
      gl.GenBuffers(1, &g.ibo);
      // An attribute pointer remembers the buffer bound when it is set, so the vertex buffer is
      // bound before the calls below.
      gl.BindVertexArray(g.vao);
      gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
      const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      gl.EnableVertexAttribArray(0);
      gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      gl.EnableVertexAttribArray(1);
      gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      gl.EnableVertexAttribArray(2);
      gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
      // These carry the Instance fields and advance once per instance. DrawWorld sets their
      // pointers for each run, as the offset differs.
      for (GLuint loc = 3; loc <= 8; ++loc) {
        gl.EnableVertexAttribArray(loc);
        gl.VertexAttribDivisor(loc, 1);
      }
      // The vertex array keeps this binding, so a later update only has to bind the array to reach
      // its index buffer.
      gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
      gl.BindVertexArray(g.vao);
      gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const std::size_t vbytes = mesh.vertices.size() * sizeof(MeshVertex);
    const std::size_t ibytes = mesh.indices.size() * sizeof(std::uint32_t);
    // Grow by doubling so dynamic meshes settle into their buffers.
    if (vbytes > g.vertexCapacity) {
      // From 1000 bytes, a need of 1200 gives 2000 and a need of 3000 gives 3000. New storage
      // loses the old contents, which is fine as the whole mesh is uploaded next.
      g.vertexCapacity = std::max(vbytes, g.vertexCapacity * 2);
      gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vbytes) {
      // Vertex colours go up linear, as the shaders light in linear space.
      staging.assign(mesh.vertices.begin(), mesh.vertices.end());
      for (MeshVertex& v : staging) v.color = Linear(v.color);
      gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), staging.data());
    }
    if (ibytes > g.indexCapacity) {
      g.indexCapacity = std::max(ibytes, g.indexCapacity * 2);
      gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ibytes) gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), mesh.indices.data());
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.version();
    return g;
  }

  // Spare fourth components carry scalars: the time travels with the camera position, and the bend
  // strength with its pivot. The fog switch is a 1 or 0 in the third fog parameter.
  void UploadFrame(const RenderFrame& f) {
    FrameBlock b{};
    std::memcpy(b.viewProj, &f.viewProjection[0][0], sizeof(b.viewProj));
    std::memcpy(b.invViewProj, &f.inverseViewProjection[0][0], sizeof(b.invViewProj));
    Copy4(b.camera, f.cameraPosition, f.time);
    Copy4(b.lightDir, f.lightDirection, 0.f);
    Copy4(b.lightColor, Linear(f.lightColor));
    Copy4(b.skyAmbient, Linear(f.ambientSky));
    Copy4(b.groundAmbient, Linear(f.ambientGround));
    Copy4(b.fogColor, Linear(f.fogColor));
    Copy4(b.fogParams, Vector4(f.fogStart, f.fogEnd, f.fog ? 1.f : 0.f, 0.f));
    gl.BindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    gl.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(b), &b);
    float bend[4] = {f.bendPivot.x, f.bendPivot.y, f.bendPivot.z, f.bendStrength};
    gl.BindBuffer(GL_UNIFORM_BUFFER, bendUbo);
    gl.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(bend), bend);
    gl.BindBuffer(GL_UNIFORM_BUFFER, 0);
    gl.BindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameUbo);
    gl.BindBufferBase(GL_UNIFORM_BUFFER, kBendBinding, bendUbo);
  }

  // Blending, depth writes and culling are each set both ways, so nothing carries over from the
  // previous material or the sky.
  void SetMaterialState(const Material& m) {
    const bool blended = m.transparent();
    const bool twoSided = blended || m.shader() == ShaderKind::Trail;
    if (blended) {
      gl.Enable(GL_BLEND);
      gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are still tested against depth but do not write it, so they cannot hide
      // others drawn after them.
      gl.DepthMask(GL_FALSE);
    } else {
      gl.Disable(GL_BLEND);
      gl.DepthMask(GL_TRUE);
    }
    if (twoSided)
      gl.Disable(GL_CULL_FACE);
    else
      gl.Enable(GL_CULL_FACE);
    const Program& p = programs[static_cast<std::size_t>(m.shader())];
    gl.UseProgram(p.id);
    if (p.patternColor >= 0) {
      Vector4 c = Linear(m.GetColor(patternColorId, m.color()));
      gl.Uniform4fv(p.patternColor, 1, &c[0]);
    }
    if (p.patternScale >= 0) gl.Uniform1f(p.patternScale, m.GetFloat(patternScaleId, 2.f));
  }

  void DrawSky(const Material& sky) {
    const Program& p = programs[static_cast<std::size_t>(ShaderKind::Sky)];
    gl.UseProgram(p.id);
    const Vector4 top = Linear(sky.GetColor(topId, Vector4(0.4f, 0.6f, 0.9f, 1.f)));
    const Vector4 hor = Linear(sky.GetColor(horizonId, sky.color()));
    const Vector4 bot = Linear(sky.GetColor(bottomId, sky.GetColor(horizonId, sky.color())));
    gl.Uniform4fv(p.top, 1, &top[0]);
    gl.Uniform4fv(p.horizon, 1, &hor[0]);
    gl.Uniform4fv(p.bottom, 1, &bot[0]);
    // Drawn after the opaque geometry, so it shades only uncovered pixels.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(emptyVao);
    // No attributes are enabled, so the vertex shader has only the vertex number from which to
    // tell the three corners apart.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
  }

  // Checks only at frames divisible by 120. A mesh last drawn at frame 10 stays at frame 600,
  // being 590 frames old, and goes at 720.
  void EvictStale() {
    if (frame % 120 != 0) return;
    evict.clear();
    // Ids are collected first, since extracting an entry would invalidate the iterator this loop
    // stands on.
    for (auto& [id, m] : meshes)
      if (frame - m.lastFrame > kEvictAfterFrames) evict.push_back(id);
    for (int id : evict) {
      auto node = meshes.extract(id);
      Release(node.mapped());
      if (spareEntries.size() < kSpareMeshEntries) spareEntries.push_back(std::move(node));
    }
  }
};

// The table has to be filled before Init, which calls through it. A failure at either step returns
// null, with the reason in error when that is given.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(ProcLoader loader, std::string* error) {
  auto impl = std::make_unique<Impl>();
  const char* missing = nullptr;
  if (!loader || !Gl::Load(impl->gl, loader, &missing)) {
    if (error) *error = std::string("OpenGL entry point missing: ") + (missing ? missing : "(no loader)");
    return nullptr;
  }
  if (!impl->Init(error)) return nullptr;
  Log::Info("GlRenderBackend:: OpenGL ready on " + impl->device);
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

GlRenderBackend::~GlRenderBackend() {
  if (_impl) _impl->Shutdown();
}

const std::string& GlRenderBackend::deviceName() const { return _impl->device; }

std::size_t GlRenderBackend::meshesOnGpu() const { return _impl->meshes.size(); }

void GlRenderBackend::Draw(const RenderFrame& f) {
  Impl& s = *_impl;
  Gl::Api& gl = s.gl;
  ++s.frame;
  s.width = f.width;
  s.height = f.height;
  _drawCalls = 0;
  _instances = 0;
  int w = f.width, h = f.height;
  // A scale outside 0 to 1 means full size. Sides are rounded and kept at 1 or more: 1280 x 720 at
  // 0.75 gives 960 x 540.
  if (f.resolutionScale < 1.f && f.resolutionScale > 0.f) {
    w = std::max(1, static_cast<int>(static_cast<float>(f.width) * f.resolutionScale + 0.5f));
    h = std::max(1, static_cast<int>(static_cast<float>(f.height) * f.resolutionScale + 0.5f));
  }
  const bool scaled = (w != f.width || h != f.height) && s.BindWorldTarget(w, h);
  if (!scaled) {
    w = f.width;
    h = f.height;
    if (s.worldFbo) s.ReleaseWorldTarget();
  }
  DrawWorld(f, w, h);
  if (scaled) {
    // Stretched onto the screen; the interface is drawn over it at full size.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.worldFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Whatever draws next, and ReadPixels with its back buffer, work on the default framebuffer at
    // full size.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, f.width, f.height);
  }
}

void GlRenderBackend::DrawWorld(const RenderFrame& f, int width, int height) {
  Impl& s = *_impl;
  Gl::Api& gl = s.gl;
  gl.Viewport(0, 0, width, height);
  // A clear obeys the depth mask and the scissor box, so both are put right before it.
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_SCISSOR_TEST);
  const Color clear = f.hasCamera && f.fog ? f.fogColor : f.clearColor;
  gl.ClearColor(clear.r, clear.g, clear.b, 1.f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!f.hasCamera) return;
  s.UploadFrame(f);
  // Starts true when there is no sky, which keeps drawSky from ever dereferencing a null one.
  bool skyDrawn = !f.sky;
  auto drawSky = [&] {
    s.DrawSky(*f.sky);
    ++_drawCalls;
    skyDrawn = true;
  };
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.FrontFace(GL_CW);  // outward faces appear clockwise through a left-handed camera
  gl.CullFace(GL_BACK);

  static const std::vector<DrawItem> kNone;
  const std::vector<DrawItem>& items = f.queue ? f.queue->items() : kNone;
  // Following the queue's capacity rather than its size means this array grows only when the queue
  // has grown.
  if (f.queue && f.queue->capacity() > s.instances.capacity()) s.instances.reserve(f.queue->capacity());
  s.instances.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Instance& in = s.instances[i];
    std::memcpy(in.model, &items[i].model[0][0], sizeof(in.model));
    Copy4(in.color, Linear(items[i].color));
    Copy4(in.params, items[i].params);
  }
  const std::size_t bytes = s.instances.size() * sizeof(Instance);
  gl.BindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  if (bytes > s.instanceCapacity) s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
  // Orphan last frame's storage so the driver need not wait for it.
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(s.instanceCapacity, 96)), nullptr,
                GL_STREAM_DRAW);
  if (bytes) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.instances.data());

  const Material* current = nullptr;
  // Items A A A B give one draw of three instances and one of a single instance. The list is not
  // reordered, so its sorting decides how much is merged.
  for (std::size_t i = 0; i < items.size();) {
    const DrawItem& first = items[i];
    // Blended surfaces leave no depth behind, so a sky drawn after them would paint over them.
    // Drawing it changes the program and state, hence the reset of current.
    if (!skyDrawn && first.material->transparent()) {
      drawSky();
      current = nullptr;
    }
    std::size_t end = i + 1;
    while (end < items.size() && items[end].material == first.material && items[end].mesh == first.mesh) ++end;
    if (first.material != current) {
      s.SetMaterialState(*first.material);
      current = first.material;
    }
    Impl::GpuMesh& g = s.Prepare(*first.mesh);
    if (g.indexCount > 0) {
      gl.BindVertexArray(g.vao);
      // Prepare may leave the mesh's own vertex buffer bound, and the pointers below would then
      // read from that.
      gl.BindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
      // OpenGL 3.3 has no draw call with a base instance, so the start of the run goes into the
      // attribute offsets: a run from item 10 starts at byte 960.
      const std::size_t base = i * sizeof(Instance);
      for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
      gl.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                             reinterpret_cast<void*>(base + offsetof(Instance, color)));
      gl.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                             reinterpret_cast<void*>(base + offsetof(Instance, params)));
      gl.DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - i));
      ++_drawCalls;
      _instances += static_cast<int>(end - i);
    }
    i = end;
  }
  if (!skyDrawn) drawSky();
  gl.BindVertexArray(0);
  gl.UseProgram(0);
  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
  s.EvictStale();
}

bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& s = *_impl;
  width = s.width;
  height = s.height;
  // The size stays zero until the first Draw, so there is nothing to read before it.
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  // Discards errors left by earlier calls, so the check at the end speaks for this read alone. The
  // limit ends the loop even if the driver keeps reporting errors.
  for (int i = 0; i < 32 && s.gl.GetError() != GL_NO_ERROR; ++i) {
  }
  s.gl.ReadBuffer(GL_BACK);
  s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  s.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Blending can leave other values in alpha, so the picture is made opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return s.gl.GetError() == GL_NO_ERROR;
}

}  // namespace Platform
