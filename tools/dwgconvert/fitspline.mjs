// The cubic B-spline through a spline's fit points, as CAD programs store it beside them: knots at the
// accumulated chord lengths, clamped ends, and the end tangents as the derivatives at the ends (given as
// unit vectors; where one is not given, the curve has no second derivative there).
// A DWG keeps a spline drawn through fit points by those points only; DXF readers expect the control
// points too.

function sub(a, b) {
  return { x: a.x - b.x, y: a.y - b.y, z: (a.z || 0) - (b.z || 0) };
}

function add(a, b, k = 1) {
  return { x: a.x + k * b.x, y: a.y + k * b.y, z: (a.z || 0) + k * (b.z || 0) };
}

function length(v) {
  return Math.hypot(v.x, v.y, v.z || 0);
}

function isGiven(v) {
  return v && Number.isFinite(v.x) && Number.isFinite(v.y) && length(v) > 1e-12;
}

// The non-zero cubic basis functions at u in knot span `span` (Cox-de Boor).
function basis(span, u, knots) {
  const n = [1, 0, 0, 0];
  const left = [0, 0, 0, 0];
  const right = [0, 0, 0, 0];
  for (let j = 1; j <= 3; j++) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    let saved = 0;
    for (let r = 0; r < j; r++) {
      const d = right[r + 1] + left[j - r];
      const t = d !== 0 ? n[r] / d : 0;
      n[r] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    n[j] = saved;
  }
  return n;
}

export function interpolate(fit, startTangent, endTangent) {
  const q = fit.filter((p, i) => i === 0 || length(sub(p, fit[i - 1])) > 1e-12);
  const n = q.length - 1;
  if (n < 1) return null;
  const u = [0];
  for (let i = 1; i <= n; i++) u.push(u[i - 1] + length(sub(q[i], q[i - 1])));
  const t = [0, 0, 0, 0, ...u.slice(1, n), u[n], u[n], u[n], u[n]];
  // Unknowns P1 .. P(n+1) (P0 and P(n+2) are the end points), one row each: a tridiagonal system.
  const rows = n + 1;
  const a = new Array(rows).fill(0); // below the diagonal
  const b = new Array(rows).fill(0); // on it
  const c = new Array(rows).fill(0); // above it
  const r = new Array(rows);
  if (isGiven(startTangent)) {
    b[0] = 1;
    r[0] = add(q[0], unit(startTangent), (u[1] - u[0]) / 3);
  } else {
    // No second derivative at the start: (P1 - P0) / (t4 - t1) = (P2 - P1) / (t5 - t2).
    const h1 = t[4] - t[1], h2 = t[5] - t[2];
    b[0] = 1 / h1 + 1 / h2;
    c[0] = -1 / h2;
    r[0] = scale(q[0], 1 / h1);
  }
  for (let k = 1; k <= n - 1; k++) {
    const nb = basis(k + 3, u[k], t); // the weights of P(k), P(k+1), P(k+2) at the k-th fit point
    a[k] = nb[0];
    b[k] = nb[1];
    c[k] = nb[2];
    r[k] = q[k];
  }
  if (isGiven(endTangent)) {
    a[n] = 0;
    b[n] = 1;
    r[n] = add(q[n], unit(endTangent), -(u[n] - u[n - 1]) / 3);
  } else {
    const h1 = t[n + 5] - t[n + 2], h2 = t[n + 4] - t[n + 1];
    a[n] = -1 / h2;
    b[n] = 1 / h1 + 1 / h2;
    r[n] = scale(q[n], 1 / h1);
  }
  // Thomas algorithm.
  for (let i = 1; i < rows; i++) {
    const w = a[i] / b[i - 1];
    b[i] -= w * c[i - 1];
    r[i] = add(r[i], r[i - 1], -w);
  }
  const x = new Array(rows);
  x[rows - 1] = scale(r[rows - 1], 1 / b[rows - 1]);
  for (let i = rows - 2; i >= 0; i--) x[i] = scale(add(r[i], x[i + 1], -c[i]), 1 / b[i]);
  const p = [q[0], ...x, q[n]];
  if (!p.every((v) => Number.isFinite(v.x) && Number.isFinite(v.y) && Number.isFinite(v.z))) return null;
  return { knots: t, controlPoints: p };
}

function scale(v, k) {
  return { x: v.x * k, y: v.y * k, z: (v.z || 0) * k };
}

function unit(v) {
  return scale(v, 1 / length(v));
}
