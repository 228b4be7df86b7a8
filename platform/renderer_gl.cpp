/*
 * Draws shapes and text with immediate-mode OpenGL in pixel coordinates. setup turns on the alpha
 * blending that translucent colours need, startFrame resets the matrices and clears, and the draw
 * calls then read colour, fill and line width from style as they run. Everything here needs a
 * current GL context.
 */
#include <GL/glew.h>

#include "bitmapfont.h"
#include "renderer.h"

namespace {
void applyColor(const ofColor& c) { glColor4ub(c.r, c.g, c.b, c.a); }
}  // namespace

void ofGLRenderer::setup() {
    glewExperimental = GL_TRUE;
    glewInit();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofGLRenderer::startFrame() {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are given as height and 0, so y grows downwards: at height 600, y = 0 is the
    // top edge.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clear();
}

void ofGLRenderer::clear() {
    glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::drawShape(const std::vector<ofVec2>& points, bool close) {
    applyColor(style.color);
    glLineWidth(style.lineWidth);
    // A polygon closes itself, so close matters only for outlines.
    glBegin(style.fill ? GL_POLYGON : (close ? GL_LINE_LOOP : GL_LINE_STRIP));
    for (const ofVec2& p : points) glVertex2f(p.x, p.y);
    glEnd();
}

void ofGLRenderer::drawRectangle(float x, float y, float w, float h) {
    applyColor(style.color);
    if (style.fill) {
        glRectf(x, y, x + w, y + h);
        return;
    }
    drawShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
}

// A point of size 1 at a pixel's centre fills exactly that pixel, so the text
// lands on the pixels that ofBitmapStringPixels lists.
void ofGLRenderer::drawBitmapString(const std::string& text, float x, float y) {
    applyColor(style.color);
    glPointSize(1);
    glBegin(GL_POINTS);
    for (const ofVec2& p : ofBitmapStringPixels(text, x, y)) glVertex2f(p.x + 0.5f, p.y + 0.5f);
    glEnd();
}
