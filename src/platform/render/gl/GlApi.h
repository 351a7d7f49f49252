/*
 * One macro list of type and name pairs drives both halves of this header: one expansion declares
 * a table of function pointers, the other fills it by asking the loader for each name. Load has to
 * succeed before any pointer is called, since they all start null. Calls then go through a table
 * object, as in gl.Clear(...).
 */
#pragma once
// The OpenGL 3.3 core entry points the backend uses, resolved at run time
// through the context's loader (SDL_GL_GetProcAddress). Only the GL backend
// includes this header.
#include <GL/glcorearb.h>

namespace Platform::Gl {

// A new line here is enough to both declare and load a function. The name goes without its gl
// prefix, and the type must be that function's own, because the loader's untyped result is cast to
// it unchecked.
#define DASHERS_GL_FUNCTIONS(X) \
  X(PFNGLGETSTRINGPROC, GetString) \
  X(PFNGLGETERRORPROC, GetError) \
  X(PFNGLGETINTEGERVPROC, GetIntegerv) \
  X(PFNGLVIEWPORTPROC, Viewport) \
  X(PFNGLCLEARCOLORPROC, ClearColor) \
  X(PFNGLCLEARPROC, Clear) \
  X(PFNGLENABLEPROC, Enable) \
  X(PFNGLDISABLEPROC, Disable) \
  X(PFNGLBLENDFUNCPROC, BlendFunc) \
  X(PFNGLDEPTHMASKPROC, DepthMask) \
  X(PFNGLDEPTHFUNCPROC, DepthFunc) \
  X(PFNGLCULLFACEPROC, CullFace) \
  X(PFNGLFRONTFACEPROC, FrontFace) \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset) \
  X(PFNGLREADPIXELSPROC, ReadPixels) \
  X(PFNGLREADBUFFERPROC, ReadBuffer) \
  X(PFNGLPIXELSTOREIPROC, PixelStorei) \
  X(PFNGLFINISHPROC, Finish) \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLGENBUFFERSPROC, GenBuffers) \
  X(PFNGLBINDBUFFERPROC, BindBuffer) \
  X(PFNGLBUFFERDATAPROC, BufferData) \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData) \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) \
  X(PFNGLBINDBUFFERBASEPROC, BindBufferBase) \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor) \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) \
  X(PFNGLDRAWARRAYSPROC, DrawArrays) \
  X(PFNGLCREATESHADERPROC, CreateShader) \
  X(PFNGLSHADERSOURCEPROC, ShaderSource) \
  X(PFNGLCOMPILESHADERPROC, CompileShader) \
  X(PFNGLGETSHADERIVPROC, GetShaderiv) \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) \
  X(PFNGLDELETESHADERPROC, DeleteShader) \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram) \
  X(PFNGLATTACHSHADERPROC, AttachShader) \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
  X(PFNGLLINKPROGRAMPROC, LinkProgram) \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv) \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) \
  X(PFNGLUSEPROGRAMPROC, UseProgram) \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) \
  X(PFNGLUNIFORM1FPROC, Uniform1f) \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv) \
  X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex) \
  X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding) \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage) \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// In a fresh table that failed to load, the entries before the missing one are set and the rest
// stay null.
struct Api {
#define DASHERS_GL_MEMBER(type, name) type name = nullptr;
  DASHERS_GL_FUNCTIONS(DASHERS_GL_MEMBER)
#undef DASHERS_GL_MEMBER
};

using ProcLoader = void* (*)(const char* name);

// Resolves every entry point; names the first one missing on failure.
inline bool Load(Api& api, ProcLoader loader, const char** missing) {
// For the entry Clear this asks the loader for "glClear" and keeps the answer in api.Clear. The
// name is a string literal, so the pointer handed out through missing stays valid after the
// return. The caller may pass null for missing, but not for loader.
#define DASHERS_GL_LOAD(type, name) \
  api.name = reinterpret_cast<type>(loader("gl" #name)); \
  if (!api.name) { \
    if (missing) *missing = "gl" #name; \
    return false; \
  }
  DASHERS_GL_FUNCTIONS(DASHERS_GL_LOAD)
#undef DASHERS_GL_LOAD
  return true;
}

}  // namespace Platform::Gl
